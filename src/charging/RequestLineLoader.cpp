/*
 * Turns a recordset of a patient's pending requests into request-grid lines and draws the pictures
 * those grids show. load walks the records, keeps only those of the first record's doctor, and
 * resolves each one either as a generic request or as an item through the shared drug component.
 * It then writes the columns common to both kinds through writeShared and hands each item line to
 * the screen's priceItemLine and lineWritten hooks. The drug component's current item is what
 * those hooks read, so they must run before the next search. Columns, pictures and settings are
 * fixed when the loader is built.
 */
#include "charging/RequestLineLoader.h"

#include "charging/LineLocation.h"
#include "charging/PriceLookups.h"
#include "charging/RequestLineEntry.h"
#include "components/DrugCatalog.h"
#include "platform/FlexGrid.h"
#include "platform/Values.h"

#include <QPainter>

namespace qx {

namespace {

// A 13-pixel box drawn on a 48 by 13 picture, as the grid's image list holds them.
QPixmap checkBoxPicture(bool ticked, bool greyed) {
    // The canvas is wider than the box; only the 13-pixel square at the left is drawn, and the
    // rest stays transparent.
    QPixmap picture(48, 13);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setPen(greyed ? Qt::gray : Qt::black);
    // A greyed box gets a grey outline and a grey fill, so a cancelled or delayed line stands
    // apart from an unticked one.
    p.setBrush(greyed ? QColor(0xD4, 0xD0, 0xC8) : QColor(Qt::white));
    p.drawRect(0, 0, 12, 12);
    if (ticked) {
        p.setPen(QPen(Qt::black, 2));
        p.drawLine(3, 6, 5, 9);
        p.drawLine(5, 9, 10, 3);
    }
    return picture;
}

// The barcode-state pictures are a single 13 by 13 box, with a tick, a cross or nothing drawn in
// the given colour.
QPixmap statePicture(const QColor& color, bool tick, bool cross) {
    QPixmap picture(13, 13);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setPen(Qt::black);
    p.setBrush(Qt::white);
    p.drawRect(0, 0, 12, 12);
    p.setPen(QPen(color, 2));
    if (tick) {
        p.drawLine(3, 6, 5, 9);
        p.drawLine(5, 9, 10, 3);
    }
    if (cross) {
        p.drawLine(3, 3, 9, 9);
        p.drawLine(9, 3, 3, 9);
    }
    return picture;
}

// A field the list does not carry reads as empty.
QString fieldText(const Recordset& rs, int index, const QString& field) {
    // The field is looked up by name on every call, so the same code serves lists that carry
    // different field sets.
    const int col = rs.fieldIndex(field);
    return col < 0 ? QString() : Text(rs.valueAt(index, col));
}
QString fieldText(const Recordset& rs, int index, const char* field) {
    return fieldText(rs, index, QString::fromLatin1(field));
}

} // namespace

RequestGridPictures RequestGridPictures::standard() {
    // The scanned-and-matching state is a green tick and the not-matching state a red cross; the
    // unscanned state is an empty box.
    return {.emptyBox = checkBoxPicture(false, false),
            .tickedBox = checkBoxPicture(true, false),
            .greyedBox = checkBoxPicture(false, true),
            .uncheck = statePicture(Qt::black, false, false),
            .check = statePicture(QColor(0, 0x80, 0), true, false),
            .wrong = statePicture(Qt::red, false, true)};
}

void RequestLineLoader::writeShared(Connection& con, FlexGrid& grid, int row, const Recordset& rs, int index,
                                    const QString& code) {
    const RequestGridColumns& c = columns_;
    // The names come from the request's own code, while the code column holds whatever code the
    // caller resolved.
    const QString requestCode = fieldText(rs, index, "Drug Code");
    WriteRequestItemNames(con, grid, row, requestCode, c);
    grid.setTextMatrix(row, c.dosage, fieldText(rs, index, "Dosage"));
    grid.setTextMatrix(row, c.requested, fieldText(rs, index, "Quantity"));
    // The issued quantity starts equal to the requested one, so an untouched line issues what was
    // asked.
    grid.setTextMatrix(row, c.issued, fieldText(rs, index, "Quantity"));
    grid.setTextMatrix(row, c.remarks, fieldText(rs, index, "Remarks"));
    grid.setTextMatrix(row, c.requestNumber, fieldText(rs, index, "RequestNumber"));
    grid.setTextMatrix(row, c.nurse, fieldText(rs, index, settings_.nurseField));
    grid.setTextMatrix(row, c.requestDate, fieldText(rs, index, "Request Date"));
    // The requested-code column keeps the code the line was loaded with, so a later substitute
    // does not hide what was asked for.
    grid.setTextMatrix(row, c.requestedCode, code);
    if (settings_.checkBarcode) {
        grid.setTextMatrix(row, c.barcode, fieldText(rs, index, "Barcode"));
        // Every loaded line starts as not scanned ("0"); CanSaveRequestRow later requires "1"
        // before the line can be saved.
        grid.setTextMatrix(row, c.scanFlag, QStringLiteral("0"));
    }
}

RequestLineLoader::Result RequestLineLoader::load(Connection& con, DrugCatalog::Drug& drug, FlexGrid& grid,
                                                  const Recordset& rs) {
    Result result;
    // An empty list returns the default result and leaves the grid and its current cell untouched.
    if (rs.recordCount() == 0)
        return result;
    const RequestGridColumns& c = columns_;
    result.anyRequest = true;
    result.doctorId = fieldText(rs, 0, "DoctorID");
    result.doctor = fieldText(rs, 0, "Doctor");
    result.targetLocation = fieldText(rs, 0, "TargetLocationID");
    const int genericField = rs.fieldIndex(QStringLiteral("IsGeneric"));

    // The current cell is remembered because writing rows may move it, and it is restored when
    // barcode checking does not take over.
    const int keptRow = grid.row();
    const int keptCol = grid.col();
    bool lastWasGeneric = false;
    // n counts written lines only, so a skipped record takes no row. For example, with three
    // records where the second is not found, rows 1 and 2 are written, lines is 2, and the grid
    // has 3 rows.
    int n = 1;
    for (int i = 0; i < rs.recordCount(); ++i) {
        // When the first record names no doctor, this filter never applies and every record is
        // considered.
        if (!result.doctorId.isEmpty() && fieldText(rs, i, "DoctorID") != result.doctorId)
            continue;
        const QString requestCode = fieldText(rs, i, "Drug Code");
        // A list without an IsGeneric field treats every record as an item request.
        const bool generic = genericField >= 0 && CBool(rs.valueAt(i, genericField));
        if (generic) {
            DrugCatalog::GenericLookup& genericLookup = drug.Generic();
            // Generic requests are searched by the numeric value of their code.
            if (!genericLookup.Search(Val(requestCode)))
                continue;
            grid.setRows(n + 1);
            if (settings_.numberGenericLines)
                grid.setTextMatrix(n, 0, QString::number(n) + QStringLiteral("+"));
            grid.setTextMatrix(n, c.code, requestCode);
            grid.setTextMatrix(n, c.description, QStringLiteral("G: ") + genericLookup.GenericName());
            writeShared(con, grid, n, rs, i, requestCode);
            // A generic line has no stock or price until a product is chosen. The "*" marks make
            // CanSaveRequestRow refuse it until then.
            grid.setTextMatrix(n, c.stock, QStringLiteral("n/a"));
            grid.setTextMatrix(n, c.unitPrice, QStringLiteral("n/a"));
            for (int mark : c.genericMarks)
                grid.setTextMatrix(n, mark, QStringLiteral("*"));
            grid.setTextMatrix(n, c.fixedCharge,
                               Text(GetFixedCharge(con, Text(Val(requestCode)), settings_.location)));
            grid.setCellPicture(n, c.seniorCheck, pictures_.emptyBox);
        } else {
            // There are three search modes. With searchWithPatient, the item is searched at the
            // location together with the patient. Without it, codeAloneWithoutSwitch89 searches by
            // code alone, and otherwise the search is made at the location.
            const bool found = settings_.searchWithPatient ? drug.SearchDrug(requestCode, settings_.location,
                                                                             Trim(settings_.patientKey))
                               : settings_.codeAloneWithoutSwitch89 ? drug.SearchDrug(requestCode)
                                                                    : drug.SearchDrug(requestCode, settings_.location);
            if (!found)
                continue;
            grid.setRows(n + 1);
            grid.setTextMatrix(n, 0, QString::number(n));
            grid.setTextMatrix(n, c.code, drug.DrugCode());
            grid.setTextMatrix(n, c.description, drug.DrugName() + QStringLiteral(" ") + drug.Description());
            writeShared(con, grid, n, rs, i, drug.DrugCode());
            grid.setTextMatrix(n, c.stock, Text(drug.Invent().StockOnHand));
            grid.setTextMatrix(n, c.oldAmount, fieldText(rs, i, "Amount"));
            grid.setTextMatrix(n, c.fixedCharge, Text(GetFixedCharge(con, requestCode, settings_.location)));
            // Item lines are priced only when the screen supplies a rule; generic lines are never
            // passed to it.
            if (priceItemLine)
                priceItemLine(n, rs, i);
        }
        // A loaded line is served from the location the screen loaded it at.
        SetLineLocation(grid, n, grid.textMatrix(n, c.code), settings_.location);
        if (lineWritten)
            lineWritten(n);
        // Only the last written line's kind matters after the loop, because it chooses the
        // column-0 picture for every line.
        lastWasGeneric = generic;
        ++n;
    }
    result.lines = n - 1;
    if (settings_.checkBarcode && result.lines > 0) {
        // The loop runs over every grid row from 1, which here are exactly the lines just written.
        const QPixmap& state = lastWasGeneric ? pictures_.tickedBox : pictures_.uncheck;
        for (int row = 1; row < grid.rows(); ++row)
            grid.setCellPicture(row, 0, state);
        // With barcode checking, the last line becomes current so that scanning starts there.
        grid.setRow(grid.rows() - 1);
        grid.setCol(0);
    } else {
        grid.setRow(keptRow);
        grid.setCol(keptCol);
    }
    return result;
}

} // namespace qx
