#pragma once
#include "components/Procedures.h"

namespace qx {

// The values `values` gives the procedure, converted to its declared types as a call converts them;
// an error names the value that does not convert.
ProcArgs readProcedureArgs(const ProcedureDecl& procedure, const QVariantMap& values);

} // namespace qx
