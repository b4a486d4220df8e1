/*
 * Holds one medicine business class (code and description) loaded from
 * build_file.tbCoBusinessClass, either directly by code or through the lookup window. The loaded
 * code doubles as a cache, and an empty code clears the fields.
 */
#include "charging/clsBusinessClass.h"

#include "charging/frmLookup.h"
#include "components/Connection.h"
#include "platform/ErrorHandling.h"
#include "platform/Values.h"
#include "shell/Session.h"

namespace qx {

void clsBusinessClass::reset() {
    code_.clear();
    description_.clear();
    status_.clear();
}

bool clsBusinessClass::LoadBusinessClass(const QString& code) {
    // Asking again for the loaded code, exactly as stored, returns true without a query.
    if (code == code_)
        return true;
    if (code.isEmpty()) {
        reset();
        return true;
    }
    try {
        // The code is matched trimmed and case-insensitively, and only among rows flagged as
        // medicine.
        const Recordset rs = SQLConnection().query(
            QStringLiteral("SELECT Code, Description FROM build_file.tbCoBusinessClass "
                           "WHERE UPPER(TRIM(Code)) = UPPER(?) AND isMedicine = 1"),
            {Trim(code)});
        if (rs.isEmpty()) {
            reset();
            return false;
        }
        code_ = Text(rs.value(QStringLiteral("Code")));
        description_ = Text(rs.value(QStringLiteral("Description")));
        return true;
    } catch (const std::exception&) {
        passOnUnreachableDatabase();
        return false;
    }
}

bool clsBusinessClass::SearchBusinessClass(const QString& searchText) {
    const QString code = frmLookup::Search(frmLookup::BusinessClasses, searchText);
    // A lookup that returns no code, such as a cancelled one, loads nothing.
    if (code.isEmpty())
        return false;
    return LoadBusinessClass(code);
}

} // namespace qx
