/*
 * Keeps the program's stored procedures in one registry and runs them either whole through their
 * body or, for statement procedures, as a cursor over their rows. Procedure names, parameter names
 * and lookups all pass through the same normalization, so "@cardnum" and "CARDNUM" meet.
 */
#include "components/Procedures.h"
#include "components/AppError.h"
#include "components/Connection.h"
#include "components/ProcedureArgs.h"

namespace qx {

// Trims first, then drops a single leading '@' and upper-cases: " @CardNum " becomes "CARDNUM".
static QString normalName(const QString& n) {
    QString s = n.trimmed();
    if (s.startsWith(QLatin1Char('@')))
        s = s.mid(1);
    return s.toUpper();
}

QVariant ProcArgs::value(const QString& name) const { return values_.value(normalName(name)); }

void ProcArgs::set(const QString& name, const QVariant& v) { values_.insert(normalName(name), v); }

ProcedureRegistry& ProcedureRegistry::instance() {
    static ProcedureRegistry r;
    return r;
}

void ProcedureRegistry::add(ProcedureDecl decl) {
    decl.name = normalName(decl.name);
    for (auto& p : decl.params)
        p.name = normalName(p.name);
    // A second body under one name would leave which one runs to link order; registrations run
    // before main(), so stop the program there, naming the procedure.
    if (procs_.contains(decl.name))
        qFatal("Stored procedure %s is registered twice.", qPrintable(decl.name));
    procs_.insert(decl.name, std::move(decl));
}

const ProcedureDecl* ProcedureRegistry::find(const QString& name) const {
    auto it = procs_.constFind(normalName(name));
    return it == procs_.constEnd() ? nullptr : &it.value();
}

ProcedureDecl statementProcedure(QString name, QVector<ProcParam> params, ProcedureStatementMaker make) {
    // The maker is captured by value, so this body and openProcedureRows build the statement from
    // the same maker.
    ProcedureBody body = [make](Connection& c, ProcArgs& a) -> std::optional<Recordset> {
        const ProcedureStatement statement = make(c, a);
        return c.query(statement.sql, statement.binds);
    };
    // The true is readOnly, by the field order of ProcedureDecl.
    return {std::move(name), std::move(params), std::move(body), true, std::move(make)};
}

std::unique_ptr<RowCursor> openProcedureRows(Connection& c, const QString& name, const QVariantMap& values) {
    const ProcedureDecl* decl = ProcedureRegistry::instance().find(name);
    if (!decl || !decl->statement)
        return nullptr;
    // Values are converted to the declared types before the maker builds the statement from them.
    const ProcedureStatement statement = decl->statement(c, readProcedureArgs(*decl, values));
    return c.openCursor(statement.sql, statement.binds, statement.plan);
}

QStringList ProcedureRegistry::names() const {
    // Hash keys come in no fixed order; sorting gives a stable listing.
    QStringList n = procs_.keys();
    n.sort();
    return n;
}

} // namespace qx
