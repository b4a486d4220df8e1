#pragma once
#include "components/Procedures.h"

namespace qx::hospitaldb {

// How many of the newest lines a cash-side list that grows with every day shows: the "previous"
// cash lists (lines before today, in whole assessments) and a cashier's open sales invoices. A
// list cut there tells its caller through the output @ShowsNewestOnly, and the window says so.
constexpr int kCashListReachLines = 5000;

// The output of a list procedure that is 1 when the list holds only the newest of what matches.
inline ProcParam showsNewestOnlyParam() {
    return {QStringLiteral("@ShowsNewestOnly"), ParamType::Flag, 0, ParamDirection::Out};
}

} // namespace qx::hospitaldb
