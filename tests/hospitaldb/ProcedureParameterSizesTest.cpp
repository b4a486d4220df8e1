// A stored procedure cuts a text to its parameter's declared size, as the server would: a
// parameter named after a column must be as wide as that column is declared anywhere else, or
// the procedure stores a cut code.
#include "TestDatabase.h"
#include "components/Connection.h"
#include "components/Procedures.h"

#include <QMap>
#include <QSet>

namespace qx::test {
namespace {

class ProcedureParameterSizesTest : public SqliteTest {
protected:
    // Every column name of every hospital database, upper case.
    QSet<QString> columnNames() {
        QSet<QString> names;
        for (const QString& schema : QStringList{QStringLiteral("main")} + hospitalDatabases()) {
            const Recordset tables =
                db().query(QStringLiteral("SELECT name FROM %1.sqlite_master WHERE type = 'table'").arg(schema));
            for (int t = 0; t < tables.recordCount(); ++t) {
                const Recordset columns = db().query(QStringLiteral("SELECT name FROM pragma_table_info(?, ?)"),
                                                     {tables.valueAt(t, 0).toString(), schema});
                for (int c = 0; c < columns.recordCount(); ++c)
                    names.insert(columns.valueAt(c, 0).toString().toUpper());
            }
        }
        return names;
    }
};

TEST_F(ProcedureParameterSizesTest, TextParametersNamedAfterAColumnAreAsWideAsItsWidestDeclaration) {
    const QSet<QString> columns = columnNames();
    ASSERT_TRUE(columns.contains(QStringLiteral("REVENUEID")));
    const ProcedureRegistry& registry = ProcedureRegistry::instance();
    // An unlimited declaration cuts nothing and sets no width.
    QMap<QString, int> widest;
    const auto forEachSizedText = [&](const std::function<void(const QString&, const ProcParam&)>& visit) {
        for (const QString& name : registry.names())
            for (const ProcParam& p : registry.find(name)->params)
                if (p.type == ParamType::Text && p.size > 0 && columns.contains(p.name))
                    visit(name, p);
    };
    forEachSizedText([&](const QString&, const ProcParam& p) { widest[p.name] = std::max(widest.value(p.name), p.size); });
    QStringList narrower;
    forEachSizedText([&](const QString& procedure, const ProcParam& p) {
        if (p.size < widest.value(p.name))
            narrower << QStringLiteral("%1 @%2 (%3 < %4)").arg(procedure, p.name).arg(p.size).arg(widest.value(p.name));
    });
    narrower.sort();
    EXPECT_TRUE(narrower.isEmpty()) << narrower.join(QLatin1Char('\n')).toStdString();
}

} // namespace
} // namespace qx::test
