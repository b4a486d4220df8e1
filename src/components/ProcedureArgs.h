#pragma once
#include "components/Procedures.h"
#include "components/RowCursor.h"

#include <memory>

namespace qx {

// The values `values` gives the procedure, converted to its declared types as a call converts them;
// an error names the value that does not convert.
ProcArgs readProcedureArgs(const ProcedureDecl& procedure, const QVariantMap& values);

// The rows of a procedure whose rows are one statement's (ProcedureDecl::statement), read as they are
// asked for, outside any transaction; null for any other procedure, which the caller calls whole.
std::unique_ptr<RowCursor> openProcedureRows(Connection& c, const QString& name, const QVariantMap& values);

} // namespace qx
