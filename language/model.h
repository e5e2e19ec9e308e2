// MODEL: an ordered collection of equations and formulas treated as one
// system, with an optional error covariance matrix and error-correction terms.
#pragma once
#include <cstdint>
#include <vector>

#include "language/equation.h"

namespace quob::language {

class EquationBuilder;
class MATRIX;

//! One member of a model.
struct ModelMember {
  LanguageObject* object;  //!< an EQUATION, or a FRML when formula is set
  void* attached;          //!< the member's attached value (GROUP's second item)
  bool formula;
  EQUATION* Equation() const { return formula ? nullptr : static_cast<EQUATION*>(object); }
};

//! The sample of the estimation that set a model's covariance, in copies the model owns.
struct ModelSample {
  std::vector<std::int16_t> mask;      //!< by entry - first_entry; empty: every entry included
  std::vector<double> spread, weight;  //!< entry-indexed; empty: not given
  std::vector<std::int64_t> map;       //!< entry-indexed entry map; empty: not given
};

//! Abstract over its memory policy: made by Create.
class MODEL : public LanguageObject {
 public:
  MODEL() = default;
  ~MODEL() override;

  //! New empty model: owner -1 permanent, else temporary at the current level.
  static MODEL* Create(int owner);

  //! Growing (also to the same size) reallocates and copies the records; shrinking lowers the count.
  void SetSize(std::int64_t n);
  //! Replaces member index (appends outside 0..count-1); a permanent model copies a temporary equation.
  void SetMember(std::int64_t index, EQUATION* equation, void* attached);
  //! As SetMember for a formula, never copied.
  void SetFormulaMember(std::int64_t index, LanguageObject* formula, void* attached);
  //! Appends the other model's members in order.
  void Append(const MODEL& other);
  //! Drops members, covariance and error-correction state; entries not set.
  void Clear();

  //! a x N matrix, column m member m's coefficients (formula columns zero).
  MATRIX* GetCoefficients() const;
  //! From an a x N array by columns, or from exactly S values in runs (errors 615, 601, 605).
  void SetCoefficients(MATRIX* array);
  //! A copy of the symmetric array named "Model CV" (null removes it).
  void SetCovarianceMatrix(const MATRIX* symmetric);
  //! The same from n x n packed values.
  void SetCovariance(std::int64_t n, const double* packed);

  //! I minus the sum of the lag coefficient matrices (N x N).
  MATRIX* LagSums() const;
  //! I - B0 for lag 0, Bk for lag k > 0.
  MATRIX* LagMatrix(std::int64_t lag) const;
  //! Largest lag of a term on some member's dependent (0 when none).
  std::int64_t MaxLag() const;
  //! The levels form of an error-correction model (the model itself without one).
  MODEL* SubstituteECT();
  //! The (N L) x (N L) companion matrix of the levels form.
  MATRIX* CompanionMatrix();
  //! The distinct terms of the members (coefficients 0) and, with dependents, each dependent at lag 0.
  std::int64_t CollectTerms(EquationBuilder* builder, bool with_dependents) const;
  //! The error-correction equations rewritten in the members' levels, one per equation.
  EQUATION** ExpandErrorCorrection() const;

  //! Dependent of member m (null for none or a formula without one).
  SERIES* DependentOf(std::int64_t m) const;
  //! Coefficient count of member m's equation (its size plus K - N in an error-correction model).
  std::int64_t MemberCoefficientCount(std::int64_t m) const;

  std::int64_t count = 0;
  bool registered = false;
  std::int64_t number = 0;          //!< 1-based position in the model table
  ModelMember* members = nullptr;
  std::int64_t member_room = 0;     //!< records allocated
  MATRIX* covariance = nullptr;     //!< SYMMETRIC[REAL] "Model CV", or none
  bool error_correction = false;
  std::int64_t ect_count = 0;       //!< K
  EQUATION** ect = nullptr;         //!< K error-correction equations
  std::int64_t first_entry = kSeriesNotGiven;
  std::int64_t last_entry = kSeriesNotGiven;
  ModelSample sample;               //!< of the estimation over first_entry..last_entry

 private:
  ModelMember& Slot(std::int64_t index);
  bool IsPlaceholder(const EquationTerm& t, std::int64_t max_lag) const;
  bool IsDependentTerm(const EquationTerm& t, std::int64_t* member) const;
};

using MODEL_PERM = PolicyVariant<MODEL, runtime::EPermObject>;
using MODEL_TEMP = PolicyVariant<MODEL, runtime::ETempObject>;

//! The levels form of an error-correction equation: its terms summed, plus
//! (its dependent, 0, -1) when that is one of the n dependents (errors 803, 804).
EQUATION* SubstituteEquationECT(const EQUATION& equation, SERIES* const* dependents, std::int64_t n);

}  // namespace quob::language
