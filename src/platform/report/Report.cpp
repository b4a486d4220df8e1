/*
 * Turns a loaded report definition into laid-out pages. A Report holds one ParameterField per
 * declared parameter and one DatabaseTable per table, and converts given values to each
 * parameter's kind. On demand it runs the look-ups and the data source on a connection with those
 * values bound. sharedDocument caches the result and makes it again only when the values, texts,
 * print time or connection differ from those it was made with. Printing and exporting both use
 * that cached document; a definition whose lines take numbers or fonts from parameters is copied
 * and resolved for each layout, leaving the shared one untouched.
 */
#include "platform/report/Report.h"
#include "components/Connection.h"
#include "components/ProcedureArgs.h"
#include "components/RowCursor.h"
#include "platform/Values.h"
#include "platform/report/ReportError.h"
#include "platform/report/ReportExport.h"
#include "platform/report/ReportLoader.h"
#include "platform/report/ReportPrinter.h"

#include <QFile>
#include <QFileInfo>

namespace qx::report {

namespace {
// Set through Report::setSharedConnection and used by every report without a connection of its
// own; never deleted here.
Connection* sharedConnection = nullptr;

// Words for the conversion error message; Text, and any value outside the listed kinds, reads as
// "text".
const char* kindName(ParameterKind k) {
    switch (k) {
    case ParameterKind::Number: return "number";
    case ParameterKind::Currency: return "currency";
    case ParameterKind::Boolean: return "boolean";
    case ParameterKind::Date: return "date";
    case ParameterKind::DateTime: return "date and time";
    case ParameterKind::Integer: return "integer";
    case ParameterKind::Text: break;
    }
    return "text";
}

// The definition as laid out with these values: the numbers and fonts its lines take from
// parameters filled in, and the omitblank lines whose texts print empty left out.
std::shared_ptr<const ReportDefinition> withParameterOptions(const ReportDefinition& def, const QVariantList& values) {
    // Joins literal parts with the text of the values they point at; an index past the list's end
    // gives a default QVariant through QVariantList::value.
    auto filled = [&](const QVector<TemplatePart>& parts) {
        QString out;
        for (const TemplatePart& p : parts)
            out += p.kind == TemplatePart::Kind::Literal ? p.text : Text(values.value(p.index));
        return out;
    };
    // The parameter's value times the option's scale, e.g. 2 with scale 0.5 gives 1; a Null or
    // non-numeric value raises an error naming the file, the parameter and the value.
    auto number = [&](const ParameterOption& o) {
        const QVariant v = values.value(o.parameter);
        if (IsNull(v) || !IsNumeric(v))
            fail(QStringLiteral("%1: the report parameter %2 is \"%3\", not a number")
                     .arg(QFileInfo(def.fileName).fileName(), def.parameters[o.parameter].name, Text(v)));
        return CDbl(v) * o.scale;
    };
    auto resolve = [&](Band& band) {
        QVector<BandLine> kept;
        // Each line is taken by value, so options write into a copy and only the kept copies
        // replace band.lines.
        for (BandLine bl : band.lines) {
            for (const ParameterOption& o : bl.options) {
                TextItem& item = bl.items[o.item];
                switch (o.target) {
                case ParameterOption::Target::X: item.x = number(o); break;
                case ParameterOption::Target::Width: item.width = number(o); break;
                case ParameterOption::Target::Size: item.size = number(o); break;
                case ParameterOption::Target::Top: bl.top = number(o); break;
                case ParameterOption::Target::Space: bl.space = number(o); break;
                }
            }
            for (TextItem& item : bl.items)
                if (!item.familyParts.isEmpty())
                    item.family = filled(item.familyParts).trimmed();
            // A line with no items counts as blank too, since all_of over an empty range is true.
            if (bl.omitBlank && std::all_of(bl.items.cbegin(), bl.items.cend(),
                                            [&](const TextItem& item) { return filled(item.parts).isEmpty(); }))
                continue;
            kept << bl;
        }
        band.lines = kept;
    };
    // A copy, so the shared definition stays unresolved for other values.
    auto out = std::make_shared<ReportDefinition>(def);
    resolve(out->reportHeader);
    resolve(out->pageHeader);
    resolve(out->reportFooter);
    resolve(out->pageFooter);
    for (GroupDef& g : out->groups) {
        resolve(g.header);
        resolve(g.footer);
    }
    return out;
}
} // namespace

// Null becomes an empty string for Text fields and a null QVariant for every other kind.
QVariant ParameterField::convert(const QVariant& value) const {
    if (IsNull(value))
        return def_->kind == ParameterKind::Text ? QVariant(QString()) : QVariant();
    // A failed kind check breaks out of the switch and an AppError from a conversion is swallowed,
    // so both reach the single error below; e.g. "abc" for a Date field fails IsDate and is
    // reported as not a date.
    try {
        switch (def_->kind) {
        case ParameterKind::Text: return Text(value);
        case ParameterKind::Number:
        case ParameterKind::Currency:
            if (!IsNumeric(value))
                break;
            return CDbl(value);
        case ParameterKind::Integer:
            if (!IsNumeric(value))
                break;
            return static_cast<qlonglong>(CLng(value));
        case ParameterKind::Boolean: return CBool(value);
        case ParameterKind::Date:
            if (!IsDate(value))
                break;
            return CDate(value).date();
        case ParameterKind::DateTime:
            if (!IsDate(value))
                break;
            return CDate(value);
        }
    } catch (const AppError&) {
    }
    fail(QStringLiteral("The value \"%1\" is not a %2 for the report parameter %3")
             .arg(Text(value), QLatin1String(kindName(def_->kind)), def_->name));
}

void ParameterField::addCurrentValue(const QVariant& value) { value_ = convert(value); }

// A set value wins; otherwise the saved default text is converted on every call, so a default that
// cannot be converted raises here, not when the report opens.
QVariant ParameterField::effectiveValue() const {
    if (value_)
        return *value_;
    if (def_->hasDefault)
        return convert(def_->defaultText);
    return QVariant();
}

void DatabaseTable::setLogOnInfo(const QString& server, const QString& database, const QString& user,
                                 const QString& password) {
    // Every table reads on the program's one connection: only the database is remembered.
    Q_UNUSED(server);
    Q_UNUSED(user);
    Q_UNUSED(password);
    logOnDatabase_ = database;
}

std::shared_ptr<Report> Report::open(const QString& path) { return std::make_shared<Report>(loadReportDefinition(path)); }

// Each ParameterField points into def_->parameters, so the definition must outlive params_; def_
// is set only here and keeps it alive.
Report::Report(ReportDefinition def)
    : def_(std::make_shared<const ReportDefinition>(std::move(def))), title_(def_->title), subtitle_(def_->subtitle) {
    for (const ParameterDef& p : def_->parameters)
        params_ << ParameterField(p);
    for (const TableDef& t : def_->tables)
        tables_ << DatabaseTable(t.name, t.location);
}

// Both sides go through the same key, so with TrimmedUpper " @RefNumber" matches "@REFNUMBER".
ParameterField* Report::findParameter(const QString& name, NameMatch match) {
    auto key = [match](const QString& s) {
        switch (match) {
        case NameMatch::TrimmedUpper: return s.trimmed().toUpper();
        case NameMatch::Upper: return s.toUpper();
        case NameMatch::Exact: break;
        }
        return s;
    };
    const QString wanted = key(name);
    for (ParameterField& f : params_)
        if (key(f.name()) == wanted)
            return &f;
    return nullptr;
}

// Clearing first makes the value replace the old one; if a conversion raises, earlier fields keep
// their new values and that field is left without one.
void Report::setParameterValues(const QVariantList& values) {
    for (int i = 0; i < values.size() && i < params_.size(); ++i) {
        params_[i].clearCurrentValues();
        params_[i].addCurrentValue(values[i]);
    }
}

// E.g. location "Old.dbo.Items" with database "New" becomes "New.dbo.Items"; tables handled before
// a location without "." stay relocated.
void Report::relocateTables(const QString& database, const QString& server, const QString& user,
                            const QString& password) {
    for (DatabaseTable& t : tables_) {
        const int dot = t.location().indexOf(QLatin1Char('.'));
        if (dot < 0)
            fail(QStringLiteral("The table %1 of %2 cannot be pointed at %3: its location \"%4\" has no \".\"")
                     .arg(t.name(), QFileInfo(def_->fileName).fileName(), database, t.location()));
        t.setLocation(database + t.location().mid(dot));
        t.setLogOnInfo(server, database, user, password);
    }
}

void Report::setSharedConnection(Connection* c) { sharedConnection = c; }

// One value per field in field order, so value i belongs to parameter i.
QVariantList Report::effectiveValues() const {
    QVariantList values;
    for (const ParameterField& f : params_)
        values << f.effectiveValue();
    return values;
}

Connection* Report::dataConnection() const { return connection_ ? connection_ : sharedConnection; }

// Each look-up appends one value after the parameters' values, in definition order, so a later
// look-up's bind or fallback and the templates can refer to an earlier one's result by index.
std::shared_ptr<const ReportDocument> Report::layOut(const QVariantList& given, const QDateTime& when) {
    Connection* c = dataConnection();
    // Checked only where data is read, so a report with no look-ups and no data source lays out
    // without any connection.
    auto needConnection = [&] {
        if (!c)
            fail(QStringLiteral("%1: no database connection to read the report's data")
                     .arg(QFileInfo(def_->fileName).fileName()));
    };
    QVariantList values = given;
    auto bound = [&](const BindDef& b) {
        // A negative parameter index marks a constant bind.
        if (b.parameter < 0)
            return QVariant(b.constant);
        QVariant v = values.value(b.parameter);
        // Dates reach the database as midnight of the day, moved by the bind's days.
        if (v.typeId() == QMetaType::QDate)
            v = QDateTime(v.toDate().addDays(b.dayOffset), QTime(0, 0));
        else if (v.typeId() == QMetaType::QDateTime && b.dayOffset)
            v = v.toDateTime().addDays(b.dayOffset);
        return v;
    };
    // The look-ups' values follow the parameters' values.
    for (const LookupDef& l : def_->lookups) {
        needConnection();
        QVariantMap binds;
        for (const BindDef& b : l.binds)
            binds.insert(b.name, bound(b));
        const Recordset found = c->query(l.sql, binds);
        // Only the first column of the first row is used; with no rows, the value at the fallback
        // index trimmed, or an empty string when fallback is negative.
        if (!found.isEmpty())
            values << QVariant(Text(found.valueAt(0, 0)));
        else
            values << QVariant(l.fallback < 0 ? QString() : Text(values.value(l.fallback)).trimmed());
    }
    const std::shared_ptr<const ReportDefinition> laidOut =
        def_->hasParameterOptions ? withParameterOptions(*def_, values) : def_;
    auto document = [&](auto&& rows) {
        return std::make_shared<const ReportDocument>(laidOut, std::move(rows), values, title_, subtitle_, when);
    };
    const DataSource& d = def_->data;
    if (d.kind == DataSource::Kind::None)
        return document(Recordset());
    needConnection();
    QVariantMap named;
    for (const BindDef& b : d.binds)
        named.insert(b.name, bound(b));
    // A query's rows are read as the pages need them.
    if (d.kind == DataSource::Kind::Query)
        return document(c->openCursor(d.sql, named));
    // With no explicit binds, every parameter is bound by its trimmed name with one leading "@"
    // dropped, e.g. "@REFNUMBER " binds as REFNUMBER.
    if (d.binds.isEmpty()) {
        for (int i = 0; i < def_->parameters.size(); ++i) {
            QString name = def_->parameters[i].name.trimmed();
            named.insert(name.startsWith(QLatin1Char('@')) ? name.mid(1) : name, bound(BindDef{name, i, 0, 0, QString()}));
        }
    }
    // A procedure whose rows are one statement's is read as the pages need them, so the first page
    // does not wait for a long range's last row; any other gives its rows whole.
    if (std::unique_ptr<RowCursor> rows = openProcedureRows(*c, d.procedure, named))
        return document(std::move(rows));
    // A call that gives no result set lays out with an empty Recordset.
    return document(c->callProcedure(d.procedure, named).value_or(Recordset()));
}

std::shared_ptr<const ReportDocument> Report::sharedDocument() {
    const QVariantList values = effectiveValues();
    Connection* connection = dataConnection();
    // The server's time is used only when no print time is set and the connection pins its clock;
    // an unset time stays invalid here and is what gets compared next call, so local time alone
    // never makes the pages again.
    const QDateTime fixedTime = printTime_.isValid() || !connection || !connection->clockPinned()
                                    ? printTime_
                                    : connection->serverNow();
    if (!document_ || values != documentValues_ || title_ != documentTitle_ || subtitle_ != documentSubtitle_ ||
        fixedTime != documentPrintTime_ || connection != documentConnection_) {
        // Resetting first leaves no earlier pages behind a failed layout, so the next call finds
        // document_ empty and lays out again.
        document_.reset();
        try {
            document_ = layOut(values, fixedTime.isValid() ? fixedTime : QDateTime::currentDateTime());
        } catch (...) {
            rethrowAsUnfinishedReport();
        }
        documentValues_ = values;
        documentTitle_ = title_;
        documentSubtitle_ = subtitle_;
        documentPrintTime_ = fixedTime;
        documentConnection_ = connection;
    }
    return document_;
}

// The recorded keys stay; the empty document_ alone makes the next sharedDocument lay out again.
void Report::discardPages() { document_.reset(); }

// The job takes the report file's name without its directory and last extension.
bool Report::printOut(bool prompt) { return printDocument(document(), QFileInfo(def_->fileName).completeBaseName(), prompt); }

namespace {

// A report holds the hospital's rows (patients, what they were given): its file is its user's
// alone, whatever the umask. Made so before it is written, since every writer keeps the modes of a
// file that is there, and again after, for a writer that replaced it.
void keepToItsUser(const QString& path) {
    // Opened for writing only when absent, so an existing file's contents are left alone.
    QFile file(path);
    if (!file.exists() && file.open(QIODevice::WriteOnly))
        file.close();
    // Owner read and write only, mode 0600.
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

} // namespace

void Report::exportTo(ExportFormat format, const QString& path) {
    // The document is made, or its failure raised, before the file is touched.
    const ReportDocument& doc = document();
    keepToItsUser(path);
    switch (format) {
    case ExportFormat::Excel: writeXlsx(doc, path); break;
    case ExportFormat::Rtf: writeRtf(doc, path); break;
    case ExportFormat::Pdf: writePdf(doc, path); break;
    case ExportFormat::Text: writeTextFile(path, doc.toText()); break;
    case ExportFormat::Csv: writeTextFile(path, doc.toCsv()); break;
    }
    keepToItsUser(path);
}

} // namespace qx::report
