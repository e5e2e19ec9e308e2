// The entry-by-entry complex series instructions: CUN and CZE, CCL, RTO and CTO, CSC,
// CAD, CSU, CMU and CDI, the element functions, CAC, CSA, FOL and POL.
#pragma once

namespace quob::transform {

void InstrCUN();  //!< CUN and CZE
void InstrCCL();  //!< CCL
void InstrRTO();  //!< RTO
void InstrCTO();  //!< CTO
void InstrCSC();  //!< CSC
void InstrCAD();  //!< CAD, CSU, CMU and CDI
void InstrCEX();  //!< CEX, CLN, CMV, CSQ and CON
void InstrCAC();  //!< CAC
void InstrCSA();  //!< CSA
void InstrFOL();  //!< FOL
void InstrPOL();  //!< POL

}  // namespace quob::transform
