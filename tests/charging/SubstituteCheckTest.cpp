#include "ScriptedPlatform.h"
#include "charging/ItemEntry.h"
#include "platform/FlexGrid.h"

#include <gtest/gtest.h>

using namespace qx;

namespace {

// The over-stock substitute passes what an item typed in passes, in the screen's own words: the
// one check every screen with the substitute runs (unit dose, cash assessment and sale, the
// request, take-home and posting screens).
TEST(SubstituteCheckTest, RefusesAnItemOnAnotherLineOrInactive) {
    ScriptedPlatform platform;
    FlexGrid grid;
    grid.setRows(4);
    grid.setCols(2);
    grid.setTextMatrix(1, 1, QStringLiteral("1001"));
    grid.setTextMatrix(2, 1, QStringLiteral(" 2002 "));
    grid.setRow(2);  // the line the substitute is for
    QStringList inactiveTold;
    LineItemRefusal refusal;
    refusal.duplicate = QStringLiteral("The same item was already requested");
    refusal.inactive = [&] { inactiveTold << QStringLiteral("inactive"); };
    struct Case { const char* name; const char* code; bool active; bool accepted; const char* message; bool toldInactive; };
    const Case cases[] = {
        {"a free active item", "3003", true, true, "", false},
        {"the line's own item", "2002", true, true, "", false},
        {"an item on another line", " 1001", true, false, "The same item was already requested", false},
        {"an inactive item", "3003", false, false, "", true},
        {"on another line and inactive: told once, as on another line", "1001", false, false,
         "The same item was already requested", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform.messages->clear();
        inactiveTold.clear();
        EXPECT_EQ(AcceptSubstitute(QString::fromLatin1(c.code), c.active, grid, 1, 1, refusal), c.accepted);
        EXPECT_EQ(platform.messages->boxes().empty() ? QString() : platform.messages->last().text,
                  QString::fromLatin1(c.message));
        if (*c.message) {
            EXPECT_EQ(platform.messages->last().icon(), vbExclamation);
        }
        EXPECT_EQ(inactiveTold.size(), c.toldInactive ? 1 : 0);
    }
}

} // namespace
