// PANEL: weighted combinations of an entry's value with its individual's and period's
// means, sums and counts and the grand mean; group variances; the random-effects GLS
// transformation; and the group identifiers of a layout.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <vector>

#include "instructions/regression/panel/panel_instructions.h"
#include "instructions/regression/panel/panel_setup.h"
#include "instructions/transform/default_range.h"
#include "instructions/transform/entry_scope.h"
#include "instructions/transform/handler_arguments.h"
#include "interpreter/reader/interpreter_state.h"
#include "interpreter/reader/parameter_reader.h"
#include "language/matrix.h"
#include "language/predefined_types.h"
#include "language/reserved_variables.h"
#include "language/series.h"
#include "numerics/cholesky.h"
#include "runtime/errors/error_report.h"
#include "runtime/missing_value.h"

namespace quob::regression {
namespace {

// Reads one statement's series, options and weights, fixes the sample, groups the entries and
// takes one of several routes to the output. InstrPAN narrows the sample before grouping, because
// the grouping and the means take it as input. Group lists end the run early; otherwise PanelMeans
// supplies the means and counts for the later steps. Whitening, GLS and compressed output each
// return, so the entry-by-entry combination is reached only when none of them applied. Means and
// counts share one layout: individuals in cells 0 to n - 1, periods from cell n on.
enum PanelOption {
  kOrg = 0, kBlo = 1, kSmp = 2, kCom = 3, kSpr = 4, kEnt = 5, kInd = 6, kTim = 7, kIsu = 8, kTsu = 9, kIco = 10,
  kTco = 11, kMea = 12, kGro = 13, kDum = 14, kEff = 15, kId = 16, kIde = 17, kVra = 18, kVin = 19, kVti = 20,
  kKr = 21, kGls = 22
};
// Positions in the weight array, with kWeights as its length. The two tables below follow the same
// order, so a new weight needs its place in all three.
enum Weight { kEntry, kIndiv, kTime, kIsum, kTsum, kIcount, kTcount, kMean, kWeights };
constexpr const char* kKeywords[kWeights] = {"ENT", "IND", "TIM", "ISU", "TSU", "ICO", "TCO", "MEA"};
constexpr int kWeightOption[kWeights] = {kEnt, kInd, kTim, kIsu, kTsu, kIco, kTco, kMea};
constexpr int kMissingParameter = 403, kBadKeyword = 404, kNoGrouping = 210, kNothingToCompress = 1212, kBadDimensions = 605;
// Keyword and value pairs take parameters 6 to 15, which leaves room for five: 6-7, 8-9 and so on
// up to 14-15.
constexpr int kFirstPair = 6, kLastPair = 15;

// The text of a keyword parameter (a LABEL holds its text in place, a STRING points to it).
void KeywordText(const interp::ParameterRecord& r, char* out, std::size_t size) {
  out[0] = '\0';
  if (r.type == language::kTypeLabel) {
    // The length is bounded by both the buffer and the label's storage, and the terminator is
    // added by hand because memcpy copies bare bytes.
    std::memcpy(out, r.value, std::min<std::size_t>(size - 1, sizeof r.value));
    out[std::min<std::size_t>(size - 1, sizeof r.value)] = '\0';
  } else if (r.type == language::kTypeString && r.Object() != nullptr) {
    std::strncpy(out, static_cast<const char*>(r.Object()), size - 1);
    // strncpy writes no terminator when the text fills the buffer, so the last byte is set here.
    out[size - 1] = '\0';
  }
  // Upper case lets keywords match in either case. The cast to unsigned char is needed because
  // toupper is undefined for negative character values.
  for (char* c = out; *c != '\0'; ++c) *c = static_cast<char>(std::toupper(static_cast<unsigned char>(*c)));
}

// Weights: options first, then (keyword, value) pairs of this statement, else 0. Only
// the records this statement read count, so pairs of an earlier statement never leak in.
void ReadWeights(double* w) {
  for (int k = 0; k < kWeights; ++k) w[k] = 0.0;
  const interp::ParameterBlock& block = interp::CurrentParameters();
  // The loop stops at the first record without a type, so a gap hides the pairs behind it.
  for (int k = kFirstPair; k + 1 <= kLastPair && k <= block.Count() && block.Record(k).type != 0; k += 2) {
    char word[32];
    KeywordText(block.Record(k), word, sizeof word);
    int found = -1;
    // Three characters decide, so IND and INDIV pick the same weight.
    for (int j = 0; j < kWeights; ++j)
      if (std::strncmp(word, kKeywords[j], 3) == 0) found = j;
    if (found < 0) runtime::ReportError(kBadKeyword, word, "ENTRY,INDIV,TIME,ISUM,TSUM,ICOUNT,TCOUNT,MEAN");
    // A keyword whose value is absent weighs 0, and a repeated keyword keeps its last value.
    w[found] = block.Record(k + 1).type != 0 ? block.Record(k + 1).Real() : 0.0;
  }
  // Must run after the pairs so that a given option overrides them: the pair ENTRY 2 together with
  // an entry option of 1 leaves 1.
  for (int j = 0; j < kWeights; ++j)
    if (transform::OptionGiven(kWeightOption[j])) w[j] = transform::OptionReal(kWeightOption[j]);
}

// An option not given comes back as the missing value, which TransformOne treats like an infinite
// variance.
double Given(int option) {
  return transform::OptionGiven(option) ? transform::OptionReal(option) : runtime::MissingValue();
}

// The closed-form GLS value of an entry, or false when the filter must be used.
struct GlsForm {
  // 1 selects individual effects and 2 period effects; in a balanced panel any other value
  // combines both.
  int effects;
  // The variance of the entry noise, then those of the effects that go with the individual means
  // (s2_mu) and the period means (s2_la).
  double s2, s2_mu, s2_la;
};

// Subtracts the share theta = 1 - sqrt(s2 / (count * effect variance + s2)) of a group mean from
// x. With s2 = 1, s2_mu = 2 and 4 periods, theta is 1 - sqrt(1 / 9) = 2/3. An effect variance of 0
// gives theta 0 and leaves x alone; a missing one gives theta 1 and subtracts the whole mean.
double TransformOne(const GlsForm& g, estimation::PanelStats& st, std::int64_t e, double x) {
  const std::int64_t i = st.IndividualOf(e), t = st.PeriodOf(e);
  const double mi = st.means[static_cast<std::size_t>(i)];
  const double mt = t >= 0 ? st.means[static_cast<std::size_t>(st.n + t)] : 0.0;
  const bool mu_missing = !runtime::IsValidValue(g.s2_mu), la_missing = !runtime::IsValidValue(g.s2_la);
  // Group sizes differ here, so theta is computed from the count of the entry's own group. One
  // effect is removed at most; InstrPAN sends effects 3 in an unbalanced panel to the filter
  // instead.
  if (!st.balanced) {
    const bool by_time = g.effects == 2;
    const double v = by_time ? g.s2_la : g.s2_mu;
    const double n = st.counts[static_cast<std::size_t>(by_time ? st.n + t : i)];
    const double theta = !runtime::IsValidValue(v) ? 1.0 : 1.0 - std::sqrt(g.s2 / (n * v + g.s2));
    return x - theta * (by_time ? mt : mi);
  }
  // With equal group sizes the same two thetas serve every entry: an individual has td values, a
  // period nd.
  const double td = static_cast<double>(st.periods_with_data), nd = static_cast<double>(st.individuals_with_data);
  const double th_mu = mu_missing ? 1.0 : 1.0 - std::sqrt(g.s2 / (td * g.s2_mu + g.s2));
  const double th_la = la_missing ? 1.0 : 1.0 - std::sqrt(g.s2 / (nd * g.s2_la + g.s2));
  if (g.effects == 1) return x - th_mu * mi;
  if (g.effects == 2) return x - th_la * mt;
  // Subtracting both group means takes out the common level twice, so part of the grand mean is
  // added back. With both variances missing its weight is 1 + 1 + 0 - 1 = 1, which is ordinary
  // two-way demeaning.
  const double th3 = mu_missing || la_missing ? 0.0 : std::sqrt(g.s2 / (nd * g.s2_la + g.s2 + td * g.s2_mu));
  return x - th_mu * mi - th_la * mt + (th_mu + th_la + th3 - 1.0) * st.grand_mean;
}


// DUMMIES, ID and IDENTRIES: the groups of the layout (value groups with GROUP, else the
// individual or period numbers + 1), their identifiers and entries, and group dummies.
void WriteGroupLists(PanelSetup& setup, const language::ESample& s, bool by_period, language::MATRIX* dummies,
                     language::MATRIX* ids, language::MATRIX* identries) {
  estimation::PanelStats& st = setup.stats;
  // Numbers count from 0, and a negative one marks an entry without a group.
  auto group_of = [&](std::int64_t e) { return by_period ? st.PeriodOf(e) : st.IndividualOf(e); };
  if (dummies != nullptr) {
    const std::int64_t g = by_period ? st.t : st.n;
    language::MATRIX::Dimension(dummies, g, 1);
    for (std::int64_t k = 0; k < g; ++k) {
      auto* d = static_cast<language::SERIES*>(language::MATRIX::VectorElementAddress(dummies, k + 1));
      if (d == nullptr) continue;
      language::SERIES::BeginWrite(d, {s.start, s.end});
      auto* y = static_cast<double*>(language::SERIES::EntryAddress(d, s.start));
      // Dummies are filled over the whole range, excluded entries included; the lists below check
      // the sample.
      for (std::int64_t e = s.start; e <= s.end; ++e) y[e - s.start] = group_of(e) == k ? 1.0 : 0.0;
    }
  }
  if (ids == nullptr && identries == nullptr) return;
  // Keys in ascending order with the included entries of each.
  std::vector<double> keys;
  std::vector<std::vector<std::int64_t>> entries;
  if (setup.by_group) {
    // The values must arrive in ascending order, since the binary search below depends on it.
    for (const estimation::ValueGroup& v : setup.groups) keys.push_back(v.value);
  } else {
    // Only groups with an included entry become keys: if blocks 1, 2 and 4 have data, the keys are
    // 1, 2, 4 and %NGROUP is 3.
    std::vector<char> present(static_cast<std::size_t>(by_period ? st.t : st.n), 0);
    for (std::int64_t e = s.start; e <= s.end; ++e) {
      const std::int64_t g = group_of(e);
      if (s.Included(e) && g >= 0) present[static_cast<std::size_t>(g)] = 1;
    }
    for (std::size_t g = 0; g < present.size(); ++g)
      if (present[g] != 0) keys.push_back(static_cast<double>(g + 1));
  }
  entries.resize(keys.size());
  for (std::int64_t e = s.start; e <= s.end; ++e) {
    if (!s.Included(e)) continue;
    const double key = setup.by_group ? setup.group_values[static_cast<std::size_t>(e)]
                                      : static_cast<double>(group_of(e) + 1);
    // An entry whose key is not listed joins no group. Without GROUP, an entry with group number
    // -1 has key 0, which is never a key.
    const auto at = std::lower_bound(keys.begin(), keys.end(), key);
    if (at != keys.end() && *at == key) entries[static_cast<std::size_t>(at - keys.begin())].push_back(e);
  }
  const auto count = static_cast<std::int64_t>(keys.size());
  language::SetReservedScalar("%NGROUP", count);
  if (ids != nullptr) {
    auto* v = static_cast<double*>(language::MATRIX::Dimension(ids, count, 1));
    std::copy(keys.begin(), keys.end(), v);
  }
  // One integer vector per key, in the order of the identifiers, so element k of both outputs
  // describes the same group. Entry numbers rise within each vector.
  if (identries != nullptr) {
    language::MATRIX::Dimension(identries, count, 1);
    for (std::int64_t k = 0; k < count; ++k) {
      auto* element = static_cast<language::MATRIX*>(language::MATRIX::VectorElementAddress(identries, k + 1));
      if (element == nullptr) continue;
      const std::vector<std::int64_t>& list = entries[static_cast<std::size_t>(k)];
      auto* v = static_cast<std::int64_t*>(language::MATRIX::Dimension(element, static_cast<std::int64_t>(list.size()), 1));
      std::copy(list.begin(), list.end(), v);
    }
  }
}

// KR = U U' with U upper triangular: the Cholesky factor of KR taken in reversed order,
// reversed back. Each individual's vector by period becomes U^-1 x, solved from the last
// period back; a period the individual lacks contributes nothing to the earlier ones.
void Whiten(language::MATRIX& kr, estimation::PanelStats& st, const language::ESample& s, const std::vector<double>& x,
            language::SERIES* out, std::int64_t out_start) {
  const std::int64_t t = st.t;
  // KR must have one row and column per period of the layout, or the reversed indexing below would
  // not line up.
  if (kr.Rows() != t || kr.Cols() != t)
    runtime::ReportError(kBadDimensions, static_cast<long>(t), static_cast<long>(t), static_cast<long>(kr.Rows()),
                         static_cast<long>(kr.Cols()));
  // Reversed packed lower triangle, factored: element (a, b) of the reversed matrix is KR(t-1-a, t-1-b).
  std::vector<double> l(static_cast<std::size_t>(t * (t + 1) / 2));
  // The element address counts from 1: with t = 3, (a, b) = (0, 0) reads KR(3, 3) and (2, 0) reads
  // KR(1, 3).
  for (std::int64_t a = 0; a < t; ++a)
    for (std::int64_t b = 0; b <= a; ++b)
      l[static_cast<std::size_t>(estimation::PanelStats::Packed(a, b))] =
          *static_cast<const double*>(language::MATRIX::SymmetricElementAddress(&kr, t - a, t - b));
  numerics::CholeskyFactor(l.data(), t, numerics::kCholeskyStrictFactor);
  // U(r, c) = L(t-1-r, t-1-c) for r <= c.
  auto u = [&](std::int64_t r, std::int64_t c) {
    // With t = 3, u(0, 2) reads L(2, 0).
    return l[static_cast<std::size_t>(estimation::PanelStats::Packed(t - 1 - r, t - 1 - c))];
  };
  // Maps individual i and period p to an entry at i * t + p, with -1 where the sample has none.
  std::vector<std::int64_t> slot(static_cast<std::size_t>(st.n * t), -1);
  for (std::int64_t e = s.start; e <= s.end; ++e) {
    if (!s.Included(e)) continue;
    const std::int64_t i = st.IndividualOf(e), p = st.PeriodOf(e);
    if (i >= 0 && p >= 0 && p < t) slot[static_cast<std::size_t>(i * t + p)] = e;
  }
  // The output may start elsewhere: a sample of 1 to 100 with output start 201 gives shift 200 and
  // fills 201 to 300.
  const std::int64_t shift = out_start - s.start;
  language::SERIES::BeginWrite(out, {out_start, s.end + shift});
  auto* y = static_cast<double*>(language::SERIES::EntryAddress(out, out_start));
  for (std::int64_t e = s.start; e <= s.end; ++e)
    if (!s.Included(e)) y[e - s.start] = runtime::MissingValue();
  std::vector<double> solved(static_cast<std::size_t>(t));
  for (std::int64_t i = 0; i < st.n; ++i) {
    const std::int64_t* row = slot.data() + i * t;
    // Later periods must be solved first, as each one enters the sum of those before it. With two
    // periods, x = (3, 2), a unit diagonal and u(0, 1) = 0.5, the last value is 2 and the first 3
    // - 0.5 * 2 = 2.
    for (std::int64_t p = t - 1; p >= 0; --p) {
      solved[static_cast<std::size_t>(p)] = 0.0;
      if (row[p] < 0) continue;
      double v = x[static_cast<std::size_t>(row[p])];
      for (std::int64_t q = p + 1; q < t; ++q) v -= u(p, q) * solved[static_cast<std::size_t>(q)];
      const double d = u(p, p);
      solved[static_cast<std::size_t>(p)] = d != 0.0 ? v / d : runtime::MissingValue();
      y[row[p] - s.start] = solved[static_cast<std::size_t>(p)];
    }
  }
}

}  // namespace

// Parameters 1 to 5 are the series, its start and end, the output series and the output start. The
// series may be left out only when dummies, identifiers or entry lists are requested.
void InstrPAN() {
  language::SERIES* series = transform::SeriesParameter(1);
  auto* dummies = static_cast<language::MATRIX*>(transform::OptionObject(kDum));
  auto* ids = static_cast<language::MATRIX*>(transform::OptionObject(kId));
  auto* identries = static_cast<language::MATRIX*>(transform::OptionObject(kIde));
  const bool listing = dummies != nullptr || ids != nullptr || identries != nullptr;
  if (series == nullptr && !listing) runtime::ReportError(kMissingParameter, "PANEL", "series");
  const transform::CompiledFormula group = transform::OptionFormula(kGro);
  // EFFECTS left at 0 means individual effects.
  const int effects = transform::OptionInteger(kEff) == 0 ? 1 : static_cast<int>(transform::OptionInteger(kEff));
  double w[kWeights];
  ReadWeights(w);
  const bool spread = transform::OptionGiven(kSpr);
  auto* kr = static_cast<language::MATRIX*>(transform::OptionObject(kKr));
  // GROUP supplies a single grouping, so period effects, period weights, group variances and KR
  // are refused together with it.
  if (group.Given() && (effects != 1 || spread || kr != nullptr || w[kTime] != 0 || w[kTsum] != 0 || w[kTcount] != 0))
    runtime::ReportError(kNoGrouping, "PANEL with GROUP", "a period grouping: BLOCK or panel CALENDAR");
  // A series limits the range to its own data; a listing without one falls back on the default
  // range.
  language::ESample s = series != nullptr
                            ? transform::FitRangeToSeries(transform::EntryParameter(2), transform::EntryParameter(3), series)
                            : transform::DefaultRange(transform::EntryParameter(2), transform::EntryParameter(3));
  transform::CheckRange(s);
  {
    const transform::CompiledFormula smpl = transform::OptionFormula(kSmp);
    transform::EntryScope scope;
    language::ESample::ApplySmpl(s, smpl.OrNull());
  }
  if (series != nullptr) language::ESample::DropMissing(s, series, 0);
  // The range is checked again after each step that may shrink the sample: first SMPL and missing
  // values, then the grouping.
  transform::CheckRange(s);
  PanelSetup setup;
  SetUpPanelGrouping("PANEL", s, group, {kBlo, kOrg}, setup);
  transform::CheckRange(s);
  // Lists need only the grouping, so this route ends before means are computed or an output series
  // is opened.
  if (listing) {
    WriteGroupLists(setup, s, effects == 2, dummies, ids, identries);
    return;
  }
  estimation::PanelStats& st = setup.stats;
  // The input is copied before anything is written, which lets the output be the same series as
  // the input.
  std::vector<double> x = EntryIndexedValues(series, s.end);
  estimation::PanelMeans(x.data(), st, s);
  language::SetReservedScalar("%NGROUP", st.individuals_with_data);
  // Output goes to parameter 4 or back into the input, but the SPREAD series overrides both.
  language::SERIES* out = transform::ParameterGiven(4) ? transform::SeriesParameter(4) : series;
  if (spread) out = transform::OptionSeries(kSpr);
  if (out == nullptr) runtime::ReportError(kMissingParameter, "PANEL", "output series");
  const std::int64_t out_start = transform::ParameterGiven(5) ? transform::EntryParameter(5) : s.start;
  const double na = runtime::MissingValue();

  std::vector<double> variances;
  // Variances are requested per individual when blocks are individuals, else per period, as with
  // BLOCK and ORG = 2. The flag also picks the matching cell on output.
  bool spread_by_individual = st.by_blocks;
  if (spread) variances = estimation::GroupVariances(x.data(), spread_by_individual, st, s, nullptr, nullptr);

  // KR takes precedence over the GLS options and the weights.
  if (kr != nullptr) {
    Whiten(*kr, st, s, x, out, out_start);
    return;
  }
  // One of the three variance options is enough to choose GLS. The noise variance defaults to 1,
  // so the other two then act as ratios to it.
  if (transform::OptionGiven(kVra) || transform::OptionGiven(kVin) || transform::OptionGiven(kVti)) {
    const GlsForm g{effects, transform::OptionSet(kVra) ? transform::OptionReal(kVra) : 1.0, Given(kVin), Given(kVti)};
    const std::int64_t gls = transform::OptionInteger(kGls);
    // The closed form serves GLS values up to 1, except effects 3 in an unbalanced panel; other
    // cases go through the filter.
    const bool closed = (gls <= 1) && (effects != 3 || st.balanced);
    const std::int64_t shift = out_start - s.start;
    language::SERIES::BeginWrite(out, {out_start, s.end + shift});
    auto* y = static_cast<double*>(language::SERIES::EntryAddress(out, out_start));
    if (closed) {
      for (std::int64_t e = s.start; e <= s.end; ++e) y[e - s.start] = s.Included(e) ? TransformOne(g, st, e, x[static_cast<std::size_t>(e)]) : na;
      return;
    }
    // The filter buffer is indexed by entry, hence s.end + 1 elements, while y begins at the
    // output start. Results are copied back for included entries only.
    std::vector<double> filtered(static_cast<std::size_t>(s.end + 1), 0.0);
    for (std::int64_t e = s.start; e <= s.end; ++e) filtered[static_cast<std::size_t>(e)] = y[e - s.start];
    // The filter gets its input and output arrays first, then the variances, and runs last.
    st.values = x.data();
    st.InitFilter(1, effects, filtered.data(), gls == 2 ? estimation::kBackwardFilter : 0);
    st.ResetFilter(g.s2, g.s2_mu, g.s2_la);
    st.RunFilter(s);
    for (std::int64_t e = s.start; e <= s.end; ++e)
      if (s.Included(e)) y[e - s.start] = filtered[static_cast<std::size_t>(e)];
    return;
  }

  auto group_mean = [&](std::int64_t cell) { return st.means[static_cast<std::size_t>(cell)]; };
  auto group_count = [&](std::int64_t cell) { return st.counts[static_cast<std::size_t>(cell)]; };
  if (transform::OptionSwitch(kCom)) {
    // One value per group is possible only if no weight varies inside the group, so each test
    // demands zero entry weight and zero weights of the other dimension. With MEAN alone both
    // tests hold and the output is by period.
    const bool by_period_only = w[kEntry] == 0 && w[kIndiv] == 0 && w[kIsum] == 0 && w[kIcount] == 0;
    const bool by_indiv_only = w[kEntry] == 0 && w[kTime] == 0 && w[kTsum] == 0 && w[kTcount] == 0;
    if (spread || by_period_only || by_indiv_only) {
      const bool by_period = spread ? !spread_by_individual : by_period_only;
      const std::int64_t groups = by_period ? st.t : st.n, first = by_period ? st.n : 0;
      // Compressed output is numbered by group and not by entry: 5 individuals fill entries 1 to 5
      // unless a start was given.
      const std::int64_t start = transform::ParameterGiven(5) ? out_start : 1;
      language::SERIES::BeginWrite(out, {start, start + groups - 1});
      auto* y = static_cast<double*>(language::SERIES::EntryAddress(out, start));
      for (std::int64_t g = 0; g < groups; ++g) {
        if (spread) {
          y[g] = variances[static_cast<std::size_t>(g)];
          continue;
        }
        const double m = group_mean(first + g), n = group_count(first + g);
        double v = w[kMean] * st.grand_mean;
        bool applied = false;
        if (n > 0) {
          // Mean times count restores the group sum: a mean of 2.5 over 4 entries with an ISUM
          // weight of 1 adds 10.
          v += (by_period ? w[kTime] + w[kTsum] * n : w[kIndiv] + w[kIsum] * n) * m;
          applied = true;
        }
        v += (by_period ? w[kTcount] : w[kIcount]) * n;
        applied = applied || (by_period ? w[kTcount] : w[kIcount]) != 0;
        // An empty group gives the missing value unless a MEAN or count weight applies; a count
        // weight alone gives it 0.
        y[g] = w[kMean] == 0 && !applied ? na : v;
      }
      return;
    }
    // Weights that mix individuals and periods differ from entry to entry, so after the warning
    // the full-length output below is written.
    runtime::ReportWarning(kNothingToCompress);
  }
  const std::int64_t shift = out_start - s.start;
  language::SERIES::BeginWrite(out, {out_start, s.end + shift});
  auto* y = static_cast<double*>(language::SERIES::EntryAddress(out, out_start));
  for (std::int64_t e = s.start; e <= s.end; ++e) {
    if (!s.Included(e)) {
      y[e - s.start] = na;
      continue;
    }
    const std::int64_t i = st.IndividualOf(e), t = st.PeriodOf(e);
    // Without compression every included entry repeats the variance of its group.
    if (spread) {
      const std::int64_t g = spread_by_individual ? i : t;
      y[e - s.start] = g >= 0 ? variances[static_cast<std::size_t>(g)] : na;
      continue;
    }
    const double mi = group_mean(i), ni = group_count(i);
    // An entry without a period gets zero period terms.
    const double mt = t >= 0 ? group_mean(st.n + t) : 0.0, nt = t >= 0 ? group_count(st.n + t) : 0.0;
    // Weights ENTRY 1, INDIV -1, TIME -1 and MEAN 1 with x = 7, means 5 and 4 and grand mean 3
    // give 7 - 5 - 4 + 3 = 1.
    y[e - s.start] = w[kEntry] * x[static_cast<std::size_t>(e)] + w[kIndiv] * mi + w[kTime] * mt +
                     w[kIsum] * mi * ni + w[kTsum] * mt * nt + w[kIcount] * ni + w[kTcount] * nt +
                     w[kMean] * st.grand_mean;
  }
}

}  // namespace quob::regression
