// Series and equations made by hand for the equation, model and built-in tests.
#pragma once
#include <cstdint>
#include <initializer_list>

#include "language/equation.h"
#include "language/series.h"
#include "language/series_tables.h"

namespace quob::language::testing {

//! A new permanent series of the name, registered in the series table.
inline SERIES* NamedSeries(const char* name) {
  SERIES* s = SERIES::Create(-1);
  s->SetName(name);
  RegisterSeries(s);
  return s;
}

//! A temporary equation of the terms and coefficients (the first ones; the rest stay as
//! made) and the dependent series.
inline EQUATION* MakeEquation(std::initializer_list<EquationTerm> terms, std::initializer_list<double> c,
                              SERIES* dependent = nullptr) {
  EQUATION* e = EQUATION::Create(0);
  e->SetSize(static_cast<std::int64_t>(terms.size()));
  std::int64_t i = 0;
  for (const EquationTerm& t : terms) e->terms[i++] = t;
  i = 0;
  for (double v : c) e->coefficients[i++] = v;
  e->dependent = dependent;
  return e;
}

}  // namespace quob::language::testing
