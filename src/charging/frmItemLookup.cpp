/*
 * Product search dialog built on LookupDialog. It supplies the query, the column headers and
 * widths, the result it takes from a picked row, and where the focus goes. With a location code
 * set, only items that have a row for that location and are active both there and in the master
 * list are found. Otherwise only items active in the master list are found. Numeric text matches
 * the item id exactly, and other text matches the start of the folded item name. Picking a row
 * sets gLookupResult to the code and ItemName to the product name.
 */
#include "charging/frmItemLookup.h"
#include "components/SearchText.h"

#include "charging/modLookup.h"
#include "components/Connection.h"
#include "platform/FlexGrid.h"
#include "platform/PictureButton.h"
#include "platform/Twips.h"
#include "platform/Values.h"
#include "shell/Session.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace qx {

namespace {

// %1 names the table whose ItemStatus fills the Status column: D, the location row, when a
// location is set, and A, the master row, otherwise.
const QString kColumns = QStringLiteral(
    "SELECT A.ItemID AS Code, A.ItemName AS ProductName, A.ItemDesc AS Description, B.SupplierName AS Supplier, "
    "CASE WHEN %1.ItemStatus = 1 THEN 'Inactive' ELSE 'Active' END AS Status, A.Packing, C.ItemClassificationName "
    "FROM tbInvMaster A ");
// Outer joins keep items that have no supplier or classification, with those names left null.
const QString kJoins = QStringLiteral(
    "LEFT OUTER JOIN tbInvSupplier B ON A.SupplierID = B.SupplierID "
    "LEFT OUTER JOIN tbInvClassification C ON A.ItemClassificationID = C.ItemClassificationID ");

} // namespace

frmItemLookup::frmItemLookup(QWidget* parent) : LookupDialog(parent) {
    setObjectName(QStringLiteral("frmItemLookup"));
    setWindowTitle(QStringLiteral("Product Search"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMinMaxButtonsHint);
    resize(twipsToPixels(10155), twipsToPixels(5910));

    Frame1 = new QGroupBox(this);
    Label3 = new QLabel(QStringLiteral("Location"), Frame1);
    txtLocation = new QLineEdit(Frame1);
    txtLocation->setReadOnly(true);
    txtLocation->setFocusPolicy(Qt::NoFocus);
    txtLocation->setFixedWidth(twipsToPixels(2580));
    // Alt+S belongs to the Select button.
    Label1 = new QLabel(QStringLiteral("S&earch"), Frame1);
    // The "&e" mnemonic makes Alt+E move the focus to the search box.
    Label1->setBuddy(txtSearch);
    QPalette blue = Label1->palette();
    blue.setColor(QPalette::WindowText, Qt::blue);
    Label1->setPalette(blue);
    // The inherited search box and button are moved into the frame so its row layout can hold
    // them.
    txtSearch->setParent(Frame1);
    cmdSearch->setParent(Frame1);
    cmdSearch->setFixedSize(twipsToPixels(330), twipsToPixels(330));

    auto* frameRow = new QHBoxLayout(Frame1);
    frameRow->setContentsMargins(6, 4, 6, 4);
    frameRow->addWidget(Label3);
    frameRow->addWidget(txtLocation);
    frameRow->addWidget(Label1);
    frameRow->addWidget(txtSearch, 1);
    frameRow->addWidget(cmdSearch);

    cmdOptions[1]->setText(QStringLiteral("&Select"));
    cmdOptions[0]->setText(QStringLiteral("&Close"));
    // Select is the default button, so Enter in the dialog picks the current row.
    cmdOptions[1]->setDefault(true);
    for (QPushButton* button : cmdOptions)
        button->setFixedSize(twipsToPixels(1275), twipsToPixels(375));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Frame1);
    layout->addWidget(grdLookup, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdOptions[1]);
    buttons->addWidget(cmdOptions[0]);
    layout->addLayout(buttons);

    // Tab goes from the list to Select, Close, the search box and the search button.
    setTabOrder(grdLookup, cmdOptions[1]);
    setTabOrder(cmdOptions[1], cmdOptions[0]);
    setTabOrder(cmdOptions[0], txtSearch);
    setTabOrder(txtSearch, cmdSearch);
}

// Binds are positional, so they are appended in the same order as their ? marks: the location
// first, then the id or the name binds.
Recordset frmItemLookup::searchRows(const QString& text) {
    const QString s = Trim(text);
    QString sql;
    QVariantList binds;
    const QString location = Trim(locationCode_);
    if (!location.isEmpty()) {
        // The WHERE on D.LocationID keeps only items that have a row for that location, although
        // the join is an outer one.
        sql = kColumns.arg(QStringLiteral("D")) + QStringLiteral("LEFT OUTER JOIN tbInvent D ON A.ItemID = D.ItemID ") + kJoins +
              QStringLiteral("WHERE D.LocationID = ? AND (D.ItemStatus = 0 OR D.ItemStatus IS NULL) "
                             "AND COALESCE(A.ItemStatus, 0) = 0 AND ");
        binds << location;
    } else {
        sql = kColumns.arg(QStringLiteral("A")) + kJoins + QStringLiteral("WHERE (A.ItemStatus = 0 OR A.ItemStatus IS NULL) AND ");
    }
    // For example, "123" finds the item whose id is '123'. Text that is not numeric goes to the
    // folded-name prefix match built by the helper pair.
    if (IsNumeric(text)) {
        sql += QStringLiteral("A.ItemID = ?");
        binds << s;
    } else {
        sql += startsWithFolded(QStringLiteral("A.ItemNameFolded"));
        binds << startsWithFoldedBinds(s);
    }
    sql += QStringLiteral(" ORDER BY A.ItemName, A.ItemDesc");
    return SQLConnection().query(sql, binds);
}

QStringList frmItemLookup::headers() const {
    return {QStringLiteral("Code"), QStringLiteral("Product Name"), QStringLiteral("Description"), QStringLiteral("Supplier"),
            QStringLiteral("Status"), QStringLiteral("Packing"), QStringLiteral("ItemClassificationName")};
}

// Only the first six columns get a width; the seventh keeps the grid's default.
void frmItemLookup::setColumnWidths() {
    const int widths[] = {1000, 3000, 2000, 3000, 2000, 2000};
    for (int c = 0; c < 6; ++c)
        grdLookup->setColWidth(c, widths[c]);
}

// Column 0 holds the code and column 1 the product name, as the query orders them.
void frmItemLookup::takeSelection(int row) {
    gLookupResult = grdLookup->textMatrix(row, 0);
    ItemName = grdLookup->textMatrix(row, 1);
}

void frmItemLookup::loadControls() { txtLocation->setText(locationName_); }

void frmItemLookup::focusOnShow() {
    // The first enabled control in the tab order: the list after a search with rows, else Close.
    for (QWidget* w : {static_cast<QWidget*>(grdLookup), static_cast<QWidget*>(cmdOptions[1]), static_cast<QWidget*>(cmdOptions[0])})
        if (w->isEnabled()) {
            w->setFocus(Qt::TabFocusReason);
            return;
        }
}

} // namespace qx
