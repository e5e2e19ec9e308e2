/*
 * Works out a date picture from the value range and change count of each numeric part, and turns
 * dialog limits into reader limits. Large values settle which part is year or day first; where
 * they don't, the ranking by changes decides. Each failure returns before format is filled, so it
 * stays empty.
 */
#include "datawindows/dialogs/propose_date_format.h"

#include <algorithm>
#include <array>

#include "datafiles/base_read.h"

namespace quob::datawindows {

// With 10 rows, choosing 10 or more gives kEndOfGrid, and choosing 9 gives 8.
std::int64_t ReaderLimit(std::int64_t chosen, std::int64_t grid_count) {
  return chosen >= grid_count ? datafiles::kEndOfGrid : chosen - 1;
}

bool ProposeDateFormat(const datafiles::DatePartStats parts[3], char separator, std::string& format) {
  format.clear();
  int n = 0;
  while (n < 3 && parts[n].smallest >= 0) ++n;
  if (n == 0) return false;
  if (n == 1) {
    format = "y";
    return true;
  }
  int year = -1, day = -1;
  for (int i = 0; i < n; ++i) {
    // Above 31 a part can only be a year; above 12, in the next loop, only a day. Two candidates
    // for one role end the attempt.
    if (parts[i].largest > 31) {
      if (year >= 0) return false;
      year = i;
    }
  }
  for (int i = 0; i < n; ++i) {
    if (i != year && parts[i].largest > 12) {
      if (day >= 0) return false;
      day = i;
    }
  }
  auto span = [&](int i) { return parts[i].largest - parts[i].smallest + 1; };
  std::array<char, 3> letter{};
  if (n == 2) {
    // With no value above 31, the part that changes less is the year, the second one on a tie.
    if (year < 0) year = parts[0].changes >= parts[1].changes ? 1 : 0;
    const int other = 1 - year;
    const bool q_separator = separator == 'q' || separator == 'Q';
    letter[static_cast<std::size_t>(year)] = 'y';
    // Values from 1 to 12 span 12 and give 'm', 1 to 4 give 'q'. Months seen only from 1 to 11
    // span 11 and give 'p'.
    letter[static_cast<std::size_t>(other)] = span(other) == 12 ? 'm' : span(other) == 4 && !q_separator ? 'q' : 'p';
    format = {letter[0], separator, letter[1]};
    return true;
  }
  // Three parts ranked from low to high by changes, ties by span.
  auto ties_with_another = [&](int i) {
    for (int j = 0; j < 3; ++j)
      if (j != i && parts[j].changes == parts[i].changes && span(j) == span(i)) return true;
    return false;
  };
  std::array<int, 3> rank{0, 1, 2};
  std::stable_sort(rank.begin(), rank.end(), [&](int a, int b) {
    return parts[a].changes != parts[b].changes ? parts[a].changes < parts[b].changes : span(a) < span(b);
  });
  if (year < 0) {
    year = rank[0];
    if (day < 0) day = rank[2] != year ? rank[2] : rank[1];
  } else if (day < 0 && year == 0 && ties_with_another(year)) {
    // Ranks that cannot tell the year from a constant part (one year of month-start dates,
    // 2020-01-01 ... 2020-12-01) leave the order that leads with the year: y-m-d.
    day = 2;
  } else if (day < 0) {
    // Month starts from 2019-01-01 to 2020-12-01 rank day, year, month, since the day never
    // changes; the year is then rank[1] and the day rank[0].
    if (year == rank[0]) day = rank[2];
    else if (year == rank[1]) day = rank[0];
    else day = year == 0 ? 2 : year == 2 ? 0 : 2;
  }
  // Happens when a part above 12 was taken as the day but also changes least, which made it the
  // year.
  if (day == year) return false;
  // The positions 0, 1 and 2 sum to 3, so year 0 and day 2 leave 1 for the month.
  const int month = 3 - year - day;
  letter[static_cast<std::size_t>(year)] = 'y';
  letter[static_cast<std::size_t>(day)] = 'd';
  letter[static_cast<std::size_t>(month)] = 'm';
  format = {letter[0], separator, letter[1], separator, letter[2]};
  return true;
}

bool ProposeDateFormat(datafiles::EDateForm& form, std::string& format) {
  // The three fields serve here as first, second and third part, whatever their names say; on
  // failure the form keeps its picture.
  const datafiles::DatePartStats parts[3] = {form.year, form.period, form.day};
  if (!ProposeDateFormat(parts, form.separator, format)) return false;
  datafiles::SetDateFormPicture(form, format.c_str());
  return true;
}

}  // namespace quob::datawindows
