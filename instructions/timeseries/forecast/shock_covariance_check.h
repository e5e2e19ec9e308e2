// The test a covariance of the shocks passes before a run draws or weighs shocks with it.
#pragma once

namespace quob::language {
class MATRIX;
}

namespace quob::timeseries {

//! Refuses a covariance that holds missing values (error 4472) or that is not positive
//! semi-definite (error 4473), naming the instruction and the matrix; null passes.
void RequireSemiDefiniteCovariance(const language::MATRIX* covariance, const char* instruction);

}  // namespace quob::timeseries
