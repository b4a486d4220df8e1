/*
 * Reads the line-based report definition text into a ReportDefinition. run() splits the text into
 * lines and collects query and look-up SQL verbatim until "end". Every other line is tokenized and
 * passed to topLevel(), or to bandLine() while a band block is open. Band texts are kept raw while
 * reading. finish() turns them into template parts once the whole file is read, checks the data
 * source and binds unbound :name placeholders to same-named parameters. Every error goes through
 * fail() with the file name and line, so parsing stops at the first fault. The same code finds
 * paths regardless of letter case, resolves files a report names and answers ReportDefinition's
 * look-ups by name.
 */
#include "platform/report/ReportLoader.h"
#include "platform/report/ReportError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace qx::report {

// An exact match wins over the loose one, so a parameter declared as "From" is found by "From"
// before a trimmed, upper-cased comparison would accept " from ". Returns -1 when nothing matches
// either way.
int ReportDefinition::parameterIndex(const QString& name) const {
    for (int i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == name)
            return i;
    const QString wanted = name.trimmed().toUpper();
    for (int i = 0; i < parameters.size(); ++i)
        if (parameters[i].name.trimmed().toUpper() == wanted)
            return i;
    return -1;
}

// Look-ups share one index space with parameters and are numbered after them: with 3 parameters,
// the second look-up answers 4. A caller tells the two apart by comparing the index with
// parameters.size().
int ReportDefinition::lookupIndex(const QString& name) const {
    for (int i = 0; i < lookups.size(); ++i)
        if (lookups[i].name.trimmed().compare(name.trimmed(), Qt::CaseInsensitive) == 0)
            return int(parameters.size()) + i;
    return -1;
}

// Case-insensitive but untrimmed, unlike parameterIndex(); -1 when no column has the name.
int ReportDefinition::columnIndex(const QString& name) const {
    for (int i = 0; i < columns.size(); ++i)
        if (columns[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// Names, in declaration order, the parameters that anything refers to: band texts, font names,
// {PARAMETER} line options, look-up binds and data binds.
QStringList ReportDefinition::usedParameters() const {
    QVector<bool> used(parameters.size(), false);
    const auto mark = [&used](int index) {
        // Look-up indices (numbered past the parameters) and -1 fall outside the vector and mark
        // nothing, so a template naming a look-up marks no parameter.
        if (index >= 0 && index < used.size())
            used[index] = true;
    };
    const auto markBand = [&](const Band& band) {
        for (const BandLine& line : band.lines) {
            for (const TextItem& item : line.items)
                for (const QVector<TemplatePart>* parts : {&item.parts, &item.familyParts})
                    for (const TemplatePart& part : *parts)
                        if (part.kind == TemplatePart::Kind::Parameter)
                            mark(part.index);
            // Each length or size given as {PARAMETER} on the line.
            for (const ParameterOption& option : line.options)
                mark(option.parameter);
        }
    };
    for (const Band* band : {&reportHeader, &pageHeader, &reportFooter, &pageFooter})
        markBand(*band);
    for (const GroupDef& group : groups) {
        markBand(group.header);
        markBand(group.footer);
    }
    for (const LookupDef& l : lookups)
        for (const BindDef& b : l.binds)
            mark(b.parameter);
    // A procedure without bind lines receives every parameter.
    if (data.kind == DataSource::Kind::Procedure && data.binds.isEmpty())
        used.fill(true);
    for (const BindDef& bind : data.binds)
        mark(bind.parameter);
    QStringList names;
    for (int i = 0; i < parameters.size(); ++i)
        if (used[i])
            names << parameters[i].name;
    return names;
}

namespace {

// One word of a line: key=value gives a lower-cased key and the value as written; quoted records
// that the value was written in quotes.
struct Token {
    QString key;    // "align" of align=right; empty for a plain word
    QString value;
    bool quoted = false;
    // Only an unkeyed, unquoted word matches, case-insensitively: "sum" in quotes or sum=1 is not
    // the sum flag.
    bool is(const char* word) const { return key.isEmpty() && !quoted && value.compare(QLatin1String(word), Qt::CaseInsensitive) == 0; }
};

enum class BandKind { None, ReportHeader, PageHeader, GroupHeader, GroupFooter, ReportFooter, PageFooter };

// Reads one text once: run() walks the lines, keeping which block is open and which band receives
// band lines, and builds def_ as it goes.
class Parser {
public:
    Parser(const QString& text, const QString& fileName) : text_(text), file_(fileName) {
        def_.fileName = fileName;
    }
    ReportDefinition run();

private:
    [[noreturn]] void error(int line, const QString& what) const {
        fail(QStringLiteral("%1, line %2: %3").arg(QFileInfo(file_).fileName()).arg(line).arg(what));
    }
    QVector<Token> tokenize(const QString& line);
    void topLevel(const QVector<Token>& t);
    void bandLine(const QVector<Token>& t);
    TextItem textItem(const QVector<Token>& t, int from, int to, BandLine& bl, int index);
    double number(const Token& t, const char* what) const;
    double length(const Token& t, const char* what) const;
    // A length or size option: a number, or "{PARAMETER}" with an optional unit, which the
    // line takes when the report is laid out. Returns the number, or -1 for a parameter.
    double option(const Token& t, const char* what, ParameterOption::Target target, BandLine& bl, int item,
                  bool isLength);
    Qt::Alignment alignment(const Token& t) const;
    ParameterKind kind(const Token& t) const;
    void finish();
    QVector<TemplatePart> parseTemplate(const QString& s, BandKind band, int line);
    Band* bandFor(BandKind kind, const QString& group);

    QString text_;
    QString file_;
    ReportDefinition def_;
    int line_ = 0;
    // Open block.
    enum class Block { None, Query, Lookup, Band } block_ = Block::None;
    int blockLine_ = 0;
    BandKind band_ = BandKind::None;
    // The band inside def_ that band lines go to; set only between a band statement and its "end".
    Band* current_ = nullptr;
    QStringList sql_;
    struct PendingBand { BandKind kind; int group; };
    QVector<PendingBand> seenBands_;
};

// Splits one trimmed line into tokens. For example, column net heading="Net amount" width=30 sum
// gives [column], [net], heading=Net amount (quoted), width=30 and [sum].
QVector<Token> Parser::tokenize(const QString& line) {
    QVector<Token> out;
    int i = 0;
    const int n = line.size();
    // Two quotes in a row inside quotes stand for one quote: "say ""hi""" reads as say "hi".
    auto readQuoted = [&](QString& into) {
        ++i;  // opening quote
        for (;;) {
            // A line that ends inside quotes is refused.
            if (i >= n)
                error(line_, QStringLiteral("text is missing its closing quote"));
            if (line[i] == QLatin1Char('"')) {
                if (i + 1 < n && line[i + 1] == QLatin1Char('"')) {
                    into += QLatin1Char('"');
                    i += 2;
                    continue;
                }
                ++i;
                return;
            }
            into += line[i++];
        }
    };
    while (i < n) {
        if (line[i].isSpace()) {
            ++i;
            continue;
        }
        Token t;
        if (line[i] == QLatin1Char('"')) {
            readQuoted(t.value);
            t.quoted = true;
        } else if (line[i] == QLatin1Char('|')) {
            t.value = QStringLiteral("|");
            ++i;
        } else {
            QString word;
            // A word ends at whitespace, a quote or a bar, so x=5|"B" yields x=5, | and B.
            while (i < n && !line[i].isSpace() && line[i] != QLatin1Char('"') && line[i] != QLatin1Char('|')) {
                word += line[i++];
                // key="..." takes the quoted text as the value, spaces and bars included; the key
                // must have at least one letter before "=".
                if (word.endsWith(QLatin1Char('=')) && word.size() > 1 && i < n && line[i] == QLatin1Char('"')) {
                    t.key = word.chopped(1).toLower();
                    readQuoted(t.value);
                    t.quoted = true;
                    break;
                }
            }
            if (t.key.isEmpty()) {
                // A word starting with "=" (such as bind's lone "=") keeps it as a plain value
                // with no key.
                const int eq = word.indexOf(QLatin1Char('='));
                if (eq > 0) {
                    t.key = word.left(eq).toLower();
                    t.value = word.mid(eq + 1);
                } else {
                    t.value = word;
                }
            }
        }
        out << t;
    }
    return out;
}

// Refuses text that is not a number and any negative value, so no written option can yield the -1
// that option() returns for a parameter.
double Parser::number(const Token& t, const char* what) const {
    bool ok = false;
    const double v = t.value.toDouble(&ok);
    if (!ok || v < 0)
        error(line_, QStringLiteral("%1 must be a number, not \"%2\"").arg(QLatin1String(what), t.value));
    return v;
}

namespace {
// Millimetres per unit of a length written with a unit: "1250tw" twips, "2in" inches, "5mm".
double unitScale(QString& text) {
    // Returns millimetres per written unit and chops the suffix, case-insensitively; a bare number
    // is already millimetres.
    const QString lower = text.toLower();
    if (lower.endsWith(QLatin1String("tw"))) {
        text.chop(2);
        return 25.4 / 1440.0;
    }
    if (lower.endsWith(QLatin1String("in"))) {
        text.chop(2);
        return 25.4;
    }
    if (lower.endsWith(QLatin1String("mm")))
        text.chop(2);
    return 1.0;
}
} // namespace

// "2in" gives 2 * 25.4 = 50.8 mm; "1440tw" gives 1440 * 25.4 / 1440 = 25.4 mm; "5" gives 5 mm.
double Parser::length(const Token& t, const char* what) const {
    QString text = t.value;
    const double scale = unitScale(text);
    Token bare = t;
    bare.value = text;
    return number(bare, what) * scale;
}

// For example, width={W}in records parameter W with scale 25.4 and returns -1; "{W}mm" gives scale
// 1; a value without "{" is read at once as a length or plain number.
double Parser::option(const Token& t, const char* what, ParameterOption::Target target, BandLine& bl, int item,
                      bool isLength) {
    if (!t.value.startsWith(QLatin1Char('{')))
        return isLength ? length(t, what) : number(t, what);
    const int close = t.value.indexOf(QLatin1Char('}'));
    if (close < 0)
        error(line_, QStringLiteral("\"{\" without \"}\" in %1=%2").arg(QLatin1String(what), t.value));
    const QString name = t.value.mid(1, close - 1);
    QString unit = t.value.mid(close + 1);
    const QString given = unit;
    const double scale = isLength ? unitScale(unit) : 1.0;
    // After unitScale() only a recognised unit is removed, so any text left over, such as "cm", is
    // unknown.
    if (!unit.isEmpty())
        error(line_, QStringLiteral("unknown unit \"%1\" after {%2} (tw, in or mm)").arg(given, name));
    // Only parameters declared above this line are found; look-ups are not accepted here.
    const int parameter = def_.parameterIndex(name);
    if (parameter < 0)
        error(line_, QStringLiteral("{%1} names no parameter (declare the parameters first)").arg(name));
    // The option names what it sets, the item's index in the line and the parameter; the line
    // carries it until layout.
    bl.options << ParameterOption{target, item, parameter, scale};
    def_.hasParameterOptions = true;
    return -1;
}

// Both spellings of centre are accepted; any other word is an error.
Qt::Alignment Parser::alignment(const Token& t) const {
    const QString v = t.value.toLower();
    if (v == QLatin1String("left"))
        return Qt::AlignLeft;
    if (v == QLatin1String("right"))
        return Qt::AlignRight;
    if (v == QLatin1String("center") || v == QLatin1String("centre"))
        return Qt::AlignHCenter;
    error(line_, QStringLiteral("align must be left, right or center, not \"%1\"").arg(t.value));
}

// Case-insensitive; the error lists the accepted kinds.
ParameterKind Parser::kind(const Token& t) const {
    static const QHash<QString, ParameterKind> kinds{
        {QStringLiteral("text"), ParameterKind::Text},         {QStringLiteral("number"), ParameterKind::Number},
        {QStringLiteral("currency"), ParameterKind::Currency}, {QStringLiteral("integer"), ParameterKind::Integer},
        {QStringLiteral("boolean"), ParameterKind::Boolean},   {QStringLiteral("date"), ParameterKind::Date},
        {QStringLiteral("datetime"), ParameterKind::DateTime}};
    const auto it = kinds.constFind(t.value.toLower());
    if (it == kinds.constEnd())
        error(line_, QStringLiteral("unknown parameter kind \"%1\" (text, integer, number, currency, boolean, "
                                    "date or datetime)").arg(t.value));
    return *it;
}

// Group bands are matched to a group by its field, case-insensitively, so the group statement must
// come before its header or footer.
Band* Parser::bandFor(BandKind kind, const QString& group) {
    switch (kind) {
    case BandKind::ReportHeader: return &def_.reportHeader;
    case BandKind::PageHeader: return &def_.pageHeader;
    case BandKind::ReportFooter: return &def_.reportFooter;
    case BandKind::PageFooter: return &def_.pageFooter;
    case BandKind::GroupHeader:
    case BandKind::GroupFooter:
        for (GroupDef& g : def_.groups)
            if (g.field.compare(group, Qt::CaseInsensitive) == 0)
                return kind == BandKind::GroupHeader ? &g.header : &g.footer;
        error(line_, QStringLiteral("no group on \"%1\" is declared (add: group %1)").arg(group));
    case BandKind::None: break;
    }
    return nullptr;
}

// Dispatches on the first word; any word that names no statement is read as the start of a band
// block.
void Parser::topLevel(const QVector<Token>& t) {
    const Token& w = t[0];
    // The count includes the statement word itself.
    auto need = [&](int count, const char* usage) {
        if (t.size() < count)
            error(line_, QStringLiteral("expected: %1").arg(QLatin1String(usage)));
    };
    // Each token from `from` on must be accepted by the handler; the first one refused is reported
    // by its value, or by "key=".
    auto options = [&](int from, auto&& handle) {
        for (int i = from; i < t.size(); ++i)
            if (!handle(t[i]))
                error(line_, QStringLiteral("unexpected \"%1\"").arg(t[i].key.isEmpty() ? t[i].value
                                                                                      : t[i].key + QLatin1Char('=')));
    };
    // Only the quoted text is taken; anything after it is refused.
    if (w.is("title") || w.is("subtitle")) {
        need(2, "title \"text\"");
        (w.is("title") ? def_.title : def_.subtitle) = t[1].value;
        options(2, [](const Token&) { return false; });
    } else if (w.is("paper")) {
        need(2, "paper A4|A5|Letter|Legal|HalfLetter|Label|<width>x<height>[in] [portrait|landscape]");
        static const QHash<QString, QSizeF> sizes{{QStringLiteral("a4"), {210, 297}},
                                                   {QStringLiteral("a5"), {148, 210}},
                                                   {QStringLiteral("letter"), {215.9, 279.4}},
                                                   {QStringLiteral("legal"), {215.9, 355.6}},
                                                   {QStringLiteral("halfletter"), {139.7, 215.9}},
                                                   // a 4 by 2 inch label of a label printer
                                                   {QStringLiteral("label"), {101.6, 50.8}}};
        // Lower-cased first, so "A4" and "a4" are the same and "8.5X11IN" reads as a custom size.
        const QString p = t[1].value.toLower();
        if (sizes.contains(p)) {
            def_.paperMm = sizes.value(p);
        } else {
            QString dims = p;
            // "8.5x11in" gives scale 25.4 and dimensions 215.9 by 279.4 mm.
            const double scale = unitScale(dims);
            const QStringList wh = dims.split(QLatin1Char('x'));
            bool ok1 = false, ok2 = false;
            const double wmm = wh.value(0).toDouble(&ok1) * scale, hmm = wh.value(1).toDouble(&ok2) * scale;
            // Both sides must parse and be at least 10 mm, and there must be exactly two of them.
            if (wh.size() != 2 || !ok1 || !ok2 || wmm < 10 || hmm < 10)
                error(line_, QStringLiteral("unknown paper \"%1\"").arg(t[1].value));
            def_.paperMm = {wmm, hmm};
        }
        // The last orientation word given wins.
        options(2, [&](const Token& o) {
            if (o.is("landscape") || o.is("portrait")) {
                def_.landscape = o.is("landscape");
                return true;
            }
            return false;
        });
    } else if (w.is("margins")) {
        need(2, "margins <mm> | margins <top> <right> <bottom> <left>");
        // One number sets every side; four are written top, right, bottom, left and stored with
        // the left one first.
        if (t.size() == 2) {
            const double m = number(t[1], "a margin");
            def_.marginsMm = {m, m, m, m};
        } else if (t.size() == 5) {
            def_.marginsMm = {number(t[4], "a margin"), number(t[1], "a margin"), number(t[2], "a margin"),
                              number(t[3], "a margin")};
        } else {
            error(line_, QStringLiteral("margins takes one or four numbers"));
        }
    } else if (w.is("font")) {
        // The default font for the report; sizes under 4 points are refused.
        need(3, "font \"family\" <size>");
        def_.font.family = t[1].value;
        def_.font.size = number(t[2], "the font size");
        if (def_.font.size < 4)
            error(line_, QStringLiteral("the font size must be at least 4 points"));
        options(3, [](const Token&) { return false; });
    } else if (w.is("parameter")) {
        // Only default= and format= follow the kind; the default is kept as text.
        need(3, "parameter <name> <kind> [default=\"...\"] [format=\"...\"]");
        ParameterDef p;
        p.name = t[1].value;
        p.kind = kind(t[2]);
        p.line = line_;
        if (p.name.isEmpty())
            error(line_, QStringLiteral("a parameter needs a name"));
        // Duplicates are compared exactly, while parameterIndex() also matches loosely.
        for (const ParameterDef& other : def_.parameters)
            if (other.name == p.name)
                error(line_, QStringLiteral("parameter \"%1\" is declared twice (first on line %2)").arg(p.name).arg(other.line));
        options(3, [&](const Token& o) {
            if (o.key == QLatin1String("default")) {
                p.defaultText = o.value;
                p.hasDefault = true;
            } else if (o.key == QLatin1String("format")) {
                p.format = o.value;
            } else {
                return false;
            }
            return true;
        });
        def_.parameters << p;
    } else if (w.is("table")) {
        // At least one token must follow the name, and that token must be location=.
        need(3, "table <name> location=\"database.owner.table\"");
        TableDef tb{t[1].value, QString()};
        options(2, [&](const Token& o) {
            if (o.key != QLatin1String("location"))
                return false;
            tb.location = o.value;
            return true;
        });
        def_.tables << tb;
    } else if (w.is("query")) {
        // A report has one data source: a second query or procedure is refused, citing the first
        // one's line.
        if (def_.data.kind != DataSource::Kind::None)
            error(line_, QStringLiteral("the report already has its data (line %1)").arg(def_.data.line));
        def_.data.kind = DataSource::Kind::Query;
        def_.data.line = line_;
        block_ = Block::Query;
        blockLine_ = line_;
        options(1, [](const Token&) { return false; });
    } else if (w.is("lookup")) {
        need(2, "lookup <name>");
        // One name space covers parameters and look-ups, so a template's {NAME} cannot be
        // ambiguous.
        if (def_.parameterIndex(t[1].value) >= 0 || def_.lookupIndex(t[1].value) >= 0)
            error(line_, QStringLiteral("\"%1\" names a parameter or a look-up already").arg(t[1].value));
        LookupDef lookup{t[1].value, QString(), {}, line_, -1};
        options(2, [&](const Token& o) {
            if (o.key != QLatin1String("default"))
                return false;
            // The fallback must be a parameter already declared.
            lookup.fallback = def_.parameterIndex(o.value);
            if (lookup.fallback < 0)
                error(line_, QStringLiteral("default names the unknown parameter \"%1\"").arg(o.value));
            return true;
        });
        def_.lookups << lookup;
        block_ = Block::Lookup;
        blockLine_ = line_;
    } else if (w.is("procedure")) {
        // Binds for a procedure come only from bind lines; finish() adds placeholder binds for
        // queries alone.
        need(2, "procedure <name>");
        if (def_.data.kind != DataSource::Kind::None)
            error(line_, QStringLiteral("the report already has its data (line %1)").arg(def_.data.line));
        def_.data.kind = DataSource::Kind::Procedure;
        def_.data.procedure = t[1].value;
        def_.data.line = line_;
        options(2, [](const Token&) { return false; });
    } else if (w.is("bind")) {
        // bind <name> = <parameter> [+|- <n> day|days], or bind <name> = "constant text"
        if (t.size() < 4 || t[2].value != QLatin1String("="))
            error(line_, QStringLiteral("expected: bind <name> = <parameter> [+ <n> days]"));
        BindDef b;
        // A leading colon is dropped, so "bind :from" and "bind from" bind the same placeholder.
        b.name = t[1].value.startsWith(QLatin1Char(':')) ? t[1].value.mid(1) : t[1].value;
        b.line = line_;
        // A quoted value binds constant text and must end the line.
        if (t[3].quoted) {
            if (t.size() > 4)
                error(line_, QStringLiteral("expected: bind <name> = \"text\""));
            b.constant = t[3].value;
            def_.data.binds << b;
            return;
        }
        b.parameter = def_.parameterIndex(t[3].value);
        if (b.parameter < 0)
            error(line_, QStringLiteral("bind names the unknown parameter \"%1\"").arg(t[3].value));
        // For example, bind from = START - 7 days has seven tokens and gives a day offset of -7;
        // "-7" written without a space is refused.
        if (t.size() > 4) {
            bool ok = false;
            const int n = t.value(5).value.toInt(&ok);
            const QString unit = t.value(6).value.toLower();
            const QString sign = t[4].value;
            if (t.size() != 7 || !ok || (sign != QLatin1String("+") && sign != QLatin1String("-")) ||
                (unit != QLatin1String("day") && unit != QLatin1String("days")))
                error(line_, QStringLiteral("expected: bind <name> = <parameter> + <n> days"));
            // Day offsets apply only to date and datetime parameters.
            if (def_.parameters[b.parameter].kind != ParameterKind::Date &&
                def_.parameters[b.parameter].kind != ParameterKind::DateTime)
                error(line_, QStringLiteral("only a date parameter can be moved by days"));
            b.dayOffset = sign == QLatin1String("+") ? n : -n;
        }
        def_.data.binds << b;
    } else if (w.is("column")) {
        need(2, "column <name> field=<data column> heading=\"...\" width=<mm> [align=...] [format=\"...\"] [sum] [wrap]");
        // The field and heading default to the column's name, so "column qty width=20" reads field
        // qty under heading qty.
        ColumnDef c;
        c.name = t[1].value;
        c.field = c.name;
        c.heading = c.name;
        c.line = line_;
        // Column names are unique regardless of case, matching columnIndex().
        if (def_.columnIndex(c.name) >= 0)
            error(line_, QStringLiteral("column \"%1\" is declared twice").arg(c.name));
        options(2, [&](const Token& o) {
            if (o.key == QLatin1String("field"))
                c.field = o.value;
            else if (o.key == QLatin1String("heading"))
                c.heading = o.value;
            else if (o.key == QLatin1String("width"))
                c.width = number(o, "width");
            else if (o.key == QLatin1String("align")) {
                c.align = alignment(o);
                c.alignGiven = true;
            } else if (o.key == QLatin1String("format"))
                c.format = o.value;
            else if (o.is("sum"))
                c.sum = true;
            else if (o.is("wrap"))
                c.wrap = true;
            else
                return false;
            return true;
        });
        // number() already refuses negatives; this also refuses a width of 0.
        if (c.width <= 0)
            error(line_, QStringLiteral("column \"%1\" needs a width above 0").arg(c.name));
        def_.columns << c;
    } else if (w.is("group")) {
        // The field named here is what group header and footer statements refer to.
        need(2, "group <data column> [format=\"...\"]");
        GroupDef g;
        g.field = t[1].value;
        g.line = line_;
        // Compared case-insensitively, matching bandFor().
        for (const GroupDef& other : def_.groups)
            if (other.field.compare(g.field, Qt::CaseInsensitive) == 0)
                error(line_, QStringLiteral("group \"%1\" is declared twice").arg(g.field));
        options(2, [&](const Token& o) {
            if (o.key != QLatin1String("format"))
                return false;
            g.format = o.value;
            return true;
        });
        def_.groups << g;
    } else {
        // Band names are case-insensitive; a quoted or keyed first word is never a band.
        static const QHash<QString, BandKind> bands{{QStringLiteral("reportheader"), BandKind::ReportHeader},
                                                    {QStringLiteral("pageheader"), BandKind::PageHeader},
                                                    {QStringLiteral("groupheader"), BandKind::GroupHeader},
                                                    {QStringLiteral("groupfooter"), BandKind::GroupFooter},
                                                    {QStringLiteral("reportfooter"), BandKind::ReportFooter},
                                                    {QStringLiteral("pagefooter"), BandKind::PageFooter}};
        const auto it = bands.constFind(w.value.toLower());
        if (w.quoted || !w.key.isEmpty() || it == bands.constEnd())
            error(line_, QStringLiteral("unknown statement \"%1\"").arg(w.key.isEmpty() ? w.value : w.key));
        const bool grouped = *it == BandKind::GroupHeader || *it == BandKind::GroupFooter;
        // Group header and footer take exactly one more word, the group's field; other bands take
        // nothing.
        if (grouped && t.size() != 2)
            error(line_, QStringLiteral("expected: %1 <group column>").arg(w.value.toLower()));
        if (!grouped && t.size() != 1)
            error(line_, QStringLiteral("unexpected \"%1\"").arg(t[1].value));
        current_ = bandFor(*it, grouped ? t[1].value : QString());
        // Opening a band that already has content is refused.
        if (!current_->isEmpty())
            error(line_, QStringLiteral("this band is defined twice"));
        band_ = *it;
        block_ = Block::Band;
        blockLine_ = line_;
    }
}

// Reads the options of one item between `from` and `to`. The first unkeyed quoted token is its
// text (an image's file, a barcode's data). A second such token fails with the unexpected-token
// error. An image accepts only x and y.
TextItem Parser::textItem(const QVector<Token>& t, int from, int to, BandLine& bl, int index) {
    using Target = ParameterOption::Target;
    TextItem item;
    bool haveText = false;
    const bool picture = bl.kind == BandLine::Kind::Image;
    for (int i = from; i < to; ++i) {
        const Token& o = t[i];
        if (o.quoted && o.key.isEmpty() && !haveText) {
            // Kept raw in one literal part; finish() parses it once the file is read, so it may
            // name parameters, look-ups and columns declared further down.
            item.parts.append(TemplatePart{TemplatePart::Kind::Literal, o.value, -1, QString()});  // resolved in finish()
            haveText = true;
        } else if (o.key == QLatin1String("x")) {
            item.x = option(o, "x", Target::X, bl, index, true);
        } else if (o.key == QLatin1String("y")) {
            // y sets the whole line's top, so the last item that gives y decides it.
            bl.top = option(o, "y", Target::Top, bl, index, true);
            if (bl.top < 0)
                bl.top = 0;  // set from the parameter when laid out
        } else if (o.key == QLatin1String("width") && !picture) {
            item.width = option(o, "width", Target::Width, bl, index, true);
        } else if (o.key == QLatin1String("align") && !picture) {
            item.align = alignment(o);
        } else if (o.key == QLatin1String("size") && !picture) {
            item.size = option(o, "size", Target::Size, bl, index, false);
        } else if (o.key == QLatin1String("font") && !picture) {
            item.familyParts.append(TemplatePart{TemplatePart::Kind::Literal, o.value, -1, QString()});
        } else if (o.is("bold") && !picture) {
            item.bold = true;
        } else if (o.is("italic") && !picture) {
            item.italic = true;
        } else if (o.is("underline") && !picture) {
            item.underline = true;
        } else if (o.is("omitblank") && bl.kind == BandLine::Kind::Text) {
            bl.omitBlank = true;
        } else {
            error(line_, QStringLiteral("unexpected \"%1\" in %2").arg(o.key.isEmpty() ? o.value : o.key + QLatin1Char('='),
                                                                     picture ? QStringLiteral("an image")
                                                                     : bl.kind == BandLine::Kind::Barcode
                                                                         ? QStringLiteral("a barcode")
                                                                         : QStringLiteral("a text item")));
        }
    }
    if (!haveText)
        error(line_, picture ? QStringLiteral("an image needs its \"file\"")
                     : bl.kind == BandLine::Kind::Barcode ? QStringLiteral("a barcode needs its \"data\"")
                                                          : QStringLiteral("a text item needs its \"text\""));
    return item;
}

// Builds one band line from its statement and appends it to the open band.
void Parser::bandLine(const QVector<Token>& t) {
    BandLine bl;
    bl.line = line_;
    const Token& w = t[0];
    if (w.is("text")) {
        bl.kind = BandLine::Kind::Text;
        int from = 1;
        // Running to t.size() closes the last item. An empty item, as between two bars, is refused
        // by textItem(). For example, text "A" x=0 | "B" x=100 gives two items.
        for (int i = 1; i <= t.size(); ++i) {
            // A quoted "|" is text, not a separator.
            if (i == t.size() || (!t[i].quoted && t[i].value == QLatin1String("|"))) {
                bl.items << textItem(t, from, i, bl, bl.items.size());
                from = i + 1;
            }
        }
    } else if (w.is("image") || w.is("barcode")) {
        bl.kind = w.is("image") ? BandLine::Kind::Image : BandLine::Kind::Barcode;
        bl.items << textItem(t, 1, t.size(), bl, 0);
    } else if (w.is("rule")) {
        bl.kind = BandLine::Kind::Rule;
        if (t.size() != 1)
            error(line_, QStringLiteral("rule takes nothing more"));
    } else if (w.is("space")) {
        bl.kind = BandLine::Kind::Space;
        if (t.size() != 2)
            error(line_, QStringLiteral("expected: space <length>"));
        bl.space = option(t[1], "space", ParameterOption::Target::Space, bl, 0, true);
        if (bl.space < 0)
            bl.space = 0;
    } else if (w.is("totals")) {
        // Totals print sums, so they are allowed only where group or report sums exist.
        if (band_ != BandKind::GroupFooter && band_ != BandKind::ReportFooter)
            error(line_, QStringLiteral("totals belong in a group footer or the report footer"));
        bl.kind = BandLine::Kind::Totals;
        if (t.size() > 2)
            error(line_, QStringLiteral("expected: totals [\"label\"]"));
        bl.label = t.size() == 2 ? t[1].value : QString();
        // At least one column marked sum must be declared above this line.
        if (std::none_of(def_.columns.cbegin(), def_.columns.cend(), [](const ColumnDef& c) { return c.sum; }))
            error(line_, QStringLiteral("totals need a column marked sum (declare the columns first)"));
    } else {
        error(line_, QStringLiteral("unknown band statement \"%1\" (text, image, barcode, rule, space, totals or end)")
                         .arg(w.value));
    }
    current_->lines << bl;
}

// Splits a text into literal and placeholder parts. For example, "No {[Ref: ]FIELD:code|0.00}!"
// gives literal "No ", a field part (lead "Ref: ", field code, format 0.00) and literal "!".
QVector<TemplatePart> Parser::parseTemplate(const QString& s, BandKind band, int line) {
    QVector<TemplatePart> parts;
    QString literal;
    auto flush = [&] {
        if (!literal.isEmpty())
            parts << TemplatePart{TemplatePart::Kind::Literal, literal, -1, QString()};
        literal.clear();
    };
    for (int i = 0; i < s.size(); ++i) {
        if (s[i] != QLatin1Char('{')) {
            literal += s[i];
            continue;
        }
        // "{{" prints one "{"; a lone "}" stays literal.
        if (i + 1 < s.size() && s[i + 1] == QLatin1Char('{')) {
            literal += QLatin1Char('{');
            ++i;
            continue;
        }
        // The first "}" after the "{" ends the placeholder, so neither a lead nor a format can
        // contain "}".
        const int close = s.indexOf(QLatin1Char('}'), i);
        if (close < 0)
            error(line, QStringLiteral("\"{\" without \"}\" in \"%1\"").arg(s));
        QString body = s.mid(i + 1, close - i - 1);
        i = close;
        TemplatePart p;
        if (body.startsWith(QLatin1Char('['))) {
            const int shut = body.indexOf(QLatin1Char(']'));
            if (shut < 0)
                error(line, QStringLiteral("\"[\" without \"]\" in \"{%1}\"").arg(body));
            p.lead = body.mid(1, shut - 1);
            body = body.mid(shut + 1);
        }
        // Everything after the first bar is the format, taken after the lead is removed.
        const int bar = body.indexOf(QLatin1Char('|'));
        if (bar >= 0) {
            p.format = body.mid(bar + 1);
            body = body.left(bar);
        }
        const QString upper = body.trimmed().toUpper();
        // The field name is not checked against the data here.
        if (upper.startsWith(QLatin1String("FIELD:"))) {
            p.kind = TemplatePart::Kind::Field;
            p.text = body.mid(body.indexOf(QLatin1Char(':')) + 1).trimmed();
        } else if (upper.startsWith(QLatin1String("SUM:"))) {
            if (band != BandKind::GroupFooter && band != BandKind::ReportFooter)
                error(line, QStringLiteral("{%1} belongs in a group footer or the report footer").arg(body));
            p.kind = TemplatePart::Kind::Sum;
            p.index = def_.columnIndex(body.mid(body.indexOf(QLatin1Char(':')) + 1).trimmed());
            if (p.index < 0)
                error(line, QStringLiteral("{%1} names no column").arg(body));
        } else if (upper == QLatin1String("PAGE")) {
            p.kind = TemplatePart::Kind::Page;
        } else if (upper == QLatin1String("PAGES")) {
            p.kind = TemplatePart::Kind::Pages;
        } else if (upper == QLatin1String("PRINTTIME")) {
            p.kind = TemplatePart::Kind::PrintTime;
        } else if (upper == QLatin1String("TITLE") && def_.parameterIndex(body) < 0) {
            // A file that declares a TITLE parameter prints it; others print the report's title.
            p.kind = TemplatePart::Kind::Title;
        } else if (upper == QLatin1String("SUBTITLE")) {
            p.kind = TemplatePart::Kind::Subtitle;
        } else if (upper == QLatin1String("COUNT")) {
            if (band != BandKind::GroupFooter && band != BandKind::ReportFooter)
                error(line, QStringLiteral("{COUNT} belongs in a group footer or the report footer"));
            p.kind = TemplatePart::Kind::Count;
        } else {
            // Anything else must be a parameter or, failing that, a look-up, whose index follows
            // the parameters.
            p.kind = TemplatePart::Kind::Parameter;
            p.index = def_.parameterIndex(body);
            if (p.index < 0)
                p.index = def_.lookupIndex(body);
            if (p.index < 0)
                error(line, QStringLiteral("{%1} names no parameter").arg(body));
        }
        // A lead prints only before a value that may be blank.
        if (!p.lead.isEmpty() && p.kind != TemplatePart::Kind::Parameter && p.kind != TemplatePart::Kind::Field)
            error(line, QStringLiteral("a [lead] goes before a parameter or a field"));
        // The literal gathered so far goes before the placeholder, keeping the text's order.
        flush();
        parts << p;
    }
    flush();
    return parts;
}

// Runs once the whole file is read: parses every band's texts, then checks the data source and
// binds query placeholders.
void Parser::finish() {
    auto resolve = [&](Band& b, BandKind kind) {
        for (BandLine& bl : b.lines)
            for (TextItem& item : bl.items) {
                // Each item holds its raw text as its only part at this point, as textItem() left
                // it.
                item.parts = parseTemplate(item.parts.value(0).text, kind, bl.line);
                // An omitblank line's items may hold only literals and parameters.
                const bool byParameters = std::all_of(item.parts.cbegin(), item.parts.cend(), [](const TemplatePart& p) {
                    return p.kind == TemplatePart::Kind::Literal || p.kind == TemplatePart::Kind::Parameter;
                });
                if (bl.omitBlank && !byParameters)
                    error(bl.line, QStringLiteral("omitblank lines print literal texts and parameters only"));
                if (bl.omitBlank)
                    def_.hasParameterOptions = true;
                if (!item.familyParts.isEmpty()) {
                    item.familyParts = parseTemplate(item.familyParts[0].text, kind, bl.line);
                    for (const TemplatePart& p : item.familyParts)
                        if (p.kind != TemplatePart::Kind::Literal && p.kind != TemplatePart::Kind::Parameter)
                            error(bl.line, QStringLiteral("a font name takes literal text and parameters only"));
                    // A single literal font name becomes the item's fixed family and the parts are
                    // emptied; anything else must be filled in from parameters at layout, which
                    // hasParameterOptions announces.
                    if (item.familyParts.size() == 1 && item.familyParts[0].kind == TemplatePart::Kind::Literal)
                        item.family = item.familyParts.takeFirst().text;
                    else
                        def_.hasParameterOptions = true;
                }
            }
    };
    resolve(def_.reportHeader, BandKind::ReportHeader);
    resolve(def_.pageHeader, BandKind::PageHeader);
    resolve(def_.reportFooter, BandKind::ReportFooter);
    resolve(def_.pageFooter, BandKind::PageFooter);
    for (GroupDef& g : def_.groups) {
        resolve(g.header, BandKind::GroupHeader);
        resolve(g.footer, BandKind::GroupFooter);
    }

    DataSource& d = def_.data;
    // Points at the first column, or else the first group, as the cause.
    if (d.kind == DataSource::Kind::None && (!def_.columns.isEmpty() || !def_.groups.isEmpty()))
        error(def_.columns.isEmpty() ? def_.groups[0].line : def_.columns[0].line,
              QStringLiteral("columns and groups need the report's data (a query or a procedure)"));
    if (d.kind == DataSource::Kind::None && !d.binds.isEmpty())
        error(d.binds[0].line, QStringLiteral("bind needs a query or a procedure"));
    // Placeholders without a bind line take the parameter of the same name ('@' left off).
    auto bindPlaceholders = [&](const QString& sql, QVector<BindDef>& binds, int line) {
        // Matches ":name" not preceded by a colon or word character, so a cast like "x::date", a
        // time such as '12:30' and "a:b" are left alone.
        static const QRegularExpression placeholder(QStringLiteral("(?<![:\\w]):([A-Za-z_][A-Za-z0-9_]*)"));
        auto it = placeholder.globalMatch(sql);
        while (it.hasNext()) {
            const QString name = it.next().captured(1);
            // Binds added in this loop count too, so a placeholder used twice gets one bind.
            const bool bound = std::any_of(binds.cbegin(), binds.cend(),
                                           [&](const BindDef& b) { return b.name.compare(name, Qt::CaseInsensitive) == 0; });
            if (bound)
                continue;
            int found = -1;
            // The first parameter whose name, trimmed and without a leading "@", equals the
            // placeholder regardless of case.
            for (int i = 0; i < def_.parameters.size() && found < 0; ++i) {
                QString p = def_.parameters[i].name.trimmed();
                if (p.startsWith(QLatin1Char('@')))
                    p = p.mid(1);
                if (p.compare(name, Qt::CaseInsensitive) == 0)
                    found = i;
            }
            if (found < 0)
                error(line, QStringLiteral("the query's :%1 matches no parameter (declare it or add a bind line)").arg(name));
            // An implicit bind has no day offset and no constant text.
            binds << BindDef{name, found, 0, line, QString()};
        }
    };
    // Only queries are searched for placeholders.
    if (d.kind == DataSource::Kind::Query) {
        if (d.sql.trimmed().isEmpty())
            error(d.line, QStringLiteral("the query is empty"));
        bindPlaceholders(d.sql, d.binds, d.line);
    }
    for (LookupDef& l : def_.lookups) {
        if (l.sql.isEmpty())
            error(l.line, QStringLiteral("the look-up is empty"));
        bindPlaceholders(l.sql, l.binds, l.line);
    }
}

// Reads every line in order, then calls finish() and returns the definition.
ReportDefinition Parser::run() {
    const QStringList lines = text_.split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
        line_ = i + 1;
        QString raw = lines[i];
        if (raw.endsWith(QLatin1Char('\r')))
            raw.chop(1);
        const QString trimmed = raw.trimmed();
        // SQL lines are kept raw, with indentation, blank lines and "#" lines, and only "end"
        // alone (any case) closes the block.
        if (block_ == Block::Query || block_ == Block::Lookup) {
            if (trimmed.compare(QLatin1String("end"), Qt::CaseInsensitive) == 0) {
                (block_ == Block::Query ? def_.data.sql : def_.lookups.last().sql) = sql_.join(QLatin1Char('\n')).trimmed();
                sql_.clear();
                block_ = Block::None;
            } else {
                sql_ << raw;
            }
            continue;
        }
        // Outside SQL, blank lines and "#" comments are skipped.
        if (trimmed.isEmpty() || trimmed.startsWith(QLatin1Char('#')))
            continue;
        // The line is trimmed and non-empty, so at least one token comes back and t[0] exists.
        const QVector<Token> t = tokenize(trimmed);
        if (block_ == Block::Band) {
            // Only "end" alone on its line closes a band.
            if (t.size() == 1 && t[0].is("end")) {
                block_ = Block::None;
                current_ = nullptr;
            } else {
                bandLine(t);
            }
            continue;
        }
        if (t[0].is("end"))
            error(line_, QStringLiteral("\"end\" without a block to close"));
        topLevel(t);
    }
    // The error points at the line that opened the block.
    if (block_ != Block::None)
        error(blockLine_, QStringLiteral("this block has no \"end\""));
    finish();
    return def_;
}

} // namespace

// The file name is used only in messages and as the definition's fileName.
ReportDefinition parseReportDefinition(const QString& text, const QString& fileName) {
    return Parser(text, fileName).run();
}

// Finds the file regardless of case, decodes it as UTF-8 and parses it.
ReportDefinition loadReportDefinition(const QString& path) {
    const QString real = findPathIgnoringCase(path);
    QFile f(real.isEmpty() ? path : real);
    if (real.isEmpty() || !f.open(QIODevice::ReadOnly))
        fail(QStringLiteral("File not found: %1").arg(QDir::toNativeSeparators(path)));
    const QByteArray bytes = f.readAll();
    QString text = QString::fromUtf8(bytes);
    // A byte order mark is dropped so the first statement reads as written.
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    // A NUL byte is taken as a sign of a binary file.
    if (bytes.contains('\0'))
        fail(QStringLiteral("%1, line 1: not a report definition (binary file)").arg(QFileInfo(real).fileName()));
    // The path actually found becomes the definition's fileName.
    return parseReportDefinition(text, real);
}

// Returns the existing path that matches `path` with letter case ignored, or an empty string. For
// example, "Reports\Sales.RPT" with only "reports/sales.rpt" on disk gives "reports/sales.rpt".
QString findPathIgnoringCase(const QString& path) {
    if (path.isEmpty())
        return QString();
    // Report paths are also written with backslashes; no report name contains one.
    QString slashed = path;
    slashed.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const QString clean = QDir::cleanPath(slashed);
    // An exact hit needs no directory listing.
    if (QFileInfo::exists(clean))
        return clean;
    QStringList parts = clean.split(QLatin1Char('/'));
    // Relative paths are walked from ".", absolute ones from the root.
    QString built = clean.startsWith(QLatin1Char('/')) ? QStringLiteral("/") : QStringLiteral(".");
    if (clean.startsWith(QLatin1Char('/')))
        parts.removeFirst();
    for (int i = 0; i < parts.size(); ++i) {
        const QString& part = parts[i];
        if (part.isEmpty() || part == QLatin1String("."))
            continue;
        // Each part is tried exactly first; only a miss lists the directory.
        QString next = QDir(built).filePath(part);
        if (!QFileInfo::exists(next)) {
            next.clear();
            // Hidden and system entries are listed too, so they can be matched.
            const QStringList entries = QDir(built).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
            for (const QString& e : entries)
                if (e.compare(part, Qt::CaseInsensitive) == 0) {
                    next = QDir(built).filePath(e);
                    break;
                }
            // One part with no match ends the search with an empty result.
            if (next.isEmpty())
                return QString();
        }
        built = next;
    }
    // Cleaning drops the "./" that relative walks start with.
    return clean.startsWith(QLatin1Char('/')) ? built : QDir::cleanPath(built);
}

namespace {
// The one resolver shared by the whole program; empty until setReportFileResolver() installs one.
std::function<QString(const QString&)>& fileResolver() {
    static std::function<QString(const QString&)> resolver;
    return resolver;
}
} // namespace

// Replaces any resolver set before; an empty function restores the default search.
void setReportFileResolver(std::function<QString(const QString& name)> resolver) {
    fileResolver() = std::move(resolver);
}

// Resolves a file a report names: empty gives empty; absolute paths are searched as they stand.
QString resolveReportFile(const QString& name, const QString& reportPath) {
    if (name.isEmpty())
        return QString();
    // A leading backslash counts as absolute, since findPathIgnoringCase() turns it into "/".
    if (QDir::isAbsolutePath(name) || name.startsWith(QLatin1Char('\\')))
        return findPathIgnoringCase(name);
    // An installed resolver's answer is returned as it is, with no case-insensitive search here.
    if (fileResolver())
        return fileResolver()(name);
    // Without a resolver, the name is taken relative to the report file's own directory.
    return findPathIgnoringCase(QFileInfo(reportPath).dir().filePath(name));
}

} // namespace qx::report
