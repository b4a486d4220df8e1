#pragma once

namespace qx::hospitaldb {

// How many of the pharmacy's newest cash lines before today the "previous" cash lists reach over
// (whole assessments); a list cut there says so on the main window's status bar.
constexpr int kCashListReachLines = 5000;

} // namespace qx::hospitaldb
