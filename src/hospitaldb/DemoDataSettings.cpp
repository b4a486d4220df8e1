// Demo data: hospital settings, switches, shifts, counters and the reference files.
#include "hospitaldb/Schema.h"
#include "hospitaldb/SiteSetup.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace qx::hospitaldb {
namespace {

// A demo doctor's signature: a scrawl of `loops` loops, as a 96 dpi BMP.
QByteArray demoSignature(int loops) {
    // A 180 by 48 pixel canvas in 32-bit RGB, filled white so that the strokes are the only
    // non-white pixels.
    QImage image(180, 48, QImage::Format_RGB32);
    image.fill(Qt::white);
    // 3780 dots per metre is 3780 × 0.0254 ≈ 96 dots per inch, the resolution the BMP header then
    // carries.
    image.setDotsPerMeterX(3780);
    image.setDotsPerMeterY(3780);
    {
        // The painter lives in its own block so that its destructor ends painting on the image
        // before image.save reads the pixels.
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(QColor(20, 30, 110), 2));
        // The stroke starts at (8, 30), near the left edge and a little below the middle of the
        // 48-pixel height.
        QPainterPath path(QPointF(8, 30));
        // x runs from 8 to 172 in steps of 2, giving 83 points. Each point is shifted sideways by
        // up to 6 pixels and sits 24 ± 14 pixels down. `loops` multiplies both sine frequencies,
        // so with loops = 3 the sideways term is sin(0.12x), and with 5 it is sin(0.2x), a tighter
        // scrawl.
        for (int x = 8; x <= 172; x += 2)
            path.lineTo(x + 6 * std::sin(x * loops * 0.04), 24 + 14 * std::sin(x * loops * 0.02) * std::cos(x * 0.05));
        painter.drawPath(path);
    }
    // The image is written as BMP into an in-memory QBuffer over `bytes`, so the signature is
    // returned as raw file bytes ready to store in a blob column.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "BMP");
    return bytes;
}

// Creates the hospital settings row from the name, address and site code, then adjusts one column
// and the numbering counters by direct updates.
void fillSettings(Connection& c) {
    // The site code names no real site, so no site-specific behaviour is switched on.
    createHospitalSettings(c, {QStringLiteral("DEMO GENERAL HOSPITAL"), QStringLiteral("1 HEALTH AVENUE, DEMO CITY"),
                               QStringLiteral("DEMO")});
    // '20' is the LocationID that fillReferenceFiles gives MAIN PHARMACY.
    c.execute(QStringLiteral("UPDATE patient_data.tbHospitalInfo SET PHECartLocID = '20'"));

    // Counters well past zero, so that every screen takes its ordinary numbering path.
    c.execute(QStringLiteral("UPDATE billing.tbAssessmentNum SET PreNumberAssessment = 1001, assessmentnum = 1001, "
                             "CMAdviseNum = 101, CMNumber = 101 WHERE id = 1"));
}

// Inserts the reference rows that the other demo steps and screens look up: locations, revenue and
// discount codes, card types, business classes, companies, doctors, stations and rooms.
void fillReferenceFiles(Connection& c) {
    // warehouse and dispensing are 0/1 flags. Every location is stored with Status 'A' and
    // inventorytype 'P'.
    struct Location { const char* id; const char* name; int warehouse; int dispensing; };
    // The set holds three dispensing pharmacies and one warehouse (CENTRAL SUPPLY).
    for (const Location& l : {Location{"20", "MAIN PHARMACY", 0, 1}, Location{"186", "SATELLITE PHARMACY", 0, 1},
                              Location{"109", "SPECIAL PHARMACY", 0, 1}, Location{"21", "CENTRAL SUPPLY", 1, 0}})
        c.execute(QStringLiteral("INSERT INTO tbInvLocation (LocationID, Location, isWarehouse, isDispensingArea, "
                                 "Status, inventorytype) VALUES (?, ?, ?, ?, 'A', 'P')"),
                  {QString::fromLatin1(l.id), QString::fromLatin1(l.name), l.warehouse, l.dispensing});

    // group is written to LGRP. It is empty for the two pharmacy revenue codes and 'D' for the
    // four discount codes, whose IDs CF, PW, EM and CZ match the discount codes below.
    struct Revenue { const char* id; const char* name; const char* group; };
    for (const Revenue& r : {Revenue{"PH", "PHARMACY", ""}, Revenue{"PC", "PHARMACY CREDIT", ""},
                             Revenue{"CF", "SENIOR CITIZEN DISCOUNT", "D"}, Revenue{"PW", "PWD DISCOUNT", "D"},
                             Revenue{"EM", "EMPLOYEE DISCOUNT", "D"}, Revenue{"CZ", "CASH DISCOUNT", "D"}})
        c.execute(QStringLiteral("INSERT INTO build_file.tbCoRevenueCode (RevenueID, ItemName, LGRP, CashierActive, "
                                 "PHActive, RecordStatus) VALUES (?, ?, ?, 'Y', 'Y', 'A')"),
                  {QString::fromLatin1(r.id), QString::fromLatin1(r.name), QString::fromLatin1(r.group)});

    // Each discount is written twice: as a pharmacy discount, and as a rate against revenue code
    // 'PH' with ChargeAtCost 0. The senior-citizen and PWD discounts set TypeA, while the employee
    // and cash discounts set TypeB.
    struct Discount { const char* code; const char* name; double rate; int typeA; int typeB; };
    for (const Discount& d : {Discount{"CF", "SENIOR CITIZEN", 20, 1, 0}, Discount{"PW", "PWD", 20, 1, 0},
                              Discount{"EM", "EMPLOYEE", 10, 0, 1}, Discount{"CZ", "CASH DISCOUNT", 5, 0, 1}}) {
        c.execute(QStringLiteral("INSERT INTO tbPharmaDiscounts (Discount, DiscountCode, DiscountName, TypeA, TypeB) "
                                 "VALUES (?, ?, ?, ?, ?)"),
                  {d.rate, QString::fromLatin1(d.code), QString::fromLatin1(d.name), d.typeA, d.typeB});
        c.execute(QStringLiteral("INSERT INTO build_file.tbCoDiscountRates (DiscountCode, RevenueID, Rate, ChargeAtCost) "
                                 "VALUES (?, 'PH', ?, 0)"),
                  {QString::fromLatin1(d.code), d.rate});
    }

    // The third card type is stored with Status 'I', so there is one inactive type beside two
    // active ones.
    c.execute(QStringLiteral("INSERT INTO tbPharmaCardType (CardTypeID, CardTypeName, Status) VALUES "
                             "(1, 'LOYALTY CARD', 'A'), (2, 'MANUFACTURER CARD', 'A'), (3, 'OLD PRIVILEGE CARD', 'I')"));
    // Only 'MED' is flagged isMedicine. 'SUP' is not.
    c.execute(QStringLiteral("INSERT INTO build_file.tbCoBusinessClass (Code, Description, isMedicine) VALUES "
                             "('MED', 'MEDICINES', 1), ('SUP', 'MEDICAL SUPPLIES', 0)"));

    // cls goes to Class: 'S' for the staff account and 'I' for the two outside companies. Only
    // SUNRISE HEALTH PLAN has OutPrice 1.
    struct Company { const char* account; const char* name; const char* cls; double limit; int outPrice; };
    for (const Company& co : {Company{"EMP", "DEMO GENERAL HOSPITAL EMPLOYEES", "S", 5000, 0},
                              Company{"C0001", "HARBOR SHIPPING CORPORATION", "I", 50000, 0},
                              Company{"C0002", "SUNRISE HEALTH PLAN", "I", 100000, 1}})
        c.execute(QStringLiteral("INSERT INTO build_file.tbCoCompany (AccountNum, Company, Class, CreditLimit, OutPrice) "
                                 "VALUES (?, ?, ?, ?, ?)"),
                  {QString::fromLatin1(co.account), QString::fromLatin1(co.name), QString::fromLatin1(co.cls),
                   co.limit, co.outPrice});

    // One doctor's S2 licence has lapsed, so that the dangerous-drug check has something to refuse.
    const QDate today = demoToday();
    // The expiry is demoToday moved by expiryYears, at midnight. With -1, D004's licence expired
    // one year before the demo day. D003 has an empty S2 number and an expiry on the demo day
    // itself.
    struct Doctor { const char* id; const char* last; const char* first; const char* s2; int expiryYears; };
    for (const Doctor& d : {Doctor{"D001", "AGUILAR", "RAMON", "S2-10231", 2}, Doctor{"D002", "BELTRAN", "CLARA", "S2-10488", 1},
                            Doctor{"D003", "CORPUZ", "ERNESTO", "", 0}, Doctor{"D004", "DIZON", "LORNA", "S2-09911", -1},
                            Doctor{"D005", "ESTRADA", "MIGUEL", "S2-11020", 3}})
        c.execute(QStringLiteral("INSERT INTO build_file.tbCoDoctor (doctorid, LastName, FirstName, s2number, s2expiry) "
                                 "VALUES (?, ?, ?, ?, ?)"),
                  {QString::fromLatin1(d.id), QString::fromLatin1(d.last), QString::fromLatin1(d.first),
                   QString::fromLatin1(d.s2), QDateTime(today.addYears(d.expiryYears), QTime(0, 0))});

    // Licence numbers and a signature for the doctors whose prescriptions are printed.
    for (const char* id : {"D001", "D002"}) {
        // doctor.mid(1) drops the leading 'D', so "D001" gives PRC-0001, PTR-26001 and
        // TIN-100-001.
        const QString doctor = QString::fromLatin1(id);
        c.execute(QStringLiteral("UPDATE build_file.tbCoDoctor SET PRCNumber = ?, PTRNumber = ?, TINNumber = ? "
                                 "WHERE doctorid = ?"),
                  {QStringLiteral("PRC-0") + doctor.mid(1), QStringLiteral("PTR-26") + doctor.mid(1),
                   QStringLiteral("TIN-100-") + doctor.mid(1), doctor});
        // The signature image is keyed by doctor ID under the field name 'Doctor Sign'. D001 gets
        // a 3-loop scrawl and D002 a 5-loop one, so the two look different.
        c.execute(QStringLiteral("INSERT INTO build_file.tbDbImage (IDKey, FieldName, DbImage) VALUES (?, 'Doctor Sign', ?)"),
                  {doctor, demoSignature(doctor == QLatin1String("D001") ? 3 : 5)});
    }

    // The IDs "2F" and "3F" are the StationIDs the room loop below builds from the floor number.
    struct Station { const char* id; const char* name; };
    for (const Station& s : {Station{"2F", "2ND FLOOR NURSE STATION"}, Station{"3F", "3RD FLOOR NURSE STATION"},
                             Station{"ER", "EMERGENCY ROOM"}, Station{"OPD", "OUT-PATIENT DEPARTMENT"}})
        c.execute(QStringLiteral("INSERT INTO build_file.tbCoStation (StationID, Station, Status) VALUES (?, ?, 'A')"),
                  {QString::fromLatin1(s.id), QString::fromLatin1(s.name)});

    // Rooms are indexed by (n - 1) / 2, so rooms 1–2 are class A, 3–4 class B and 5–6 class C on
    // each floor.
    const char* const roomClasses[] = {"A", "B", "C"};
    // The loop makes rooms 201–206 under station "2F" and 301–306 under "3F", for example floor 3,
    // n 5 → room "305", class C, station "3F".
    for (int floor = 2; floor <= 3; ++floor) {
        for (int n = 1; n <= 6; ++n)
            c.execute(QStringLiteral("INSERT INTO build_file.tbCoRoom (RoomID, RoomClassID, StationID) VALUES (?, ?, ?)"),
                      {QString::number(floor * 100 + n), QString::fromLatin1(roomClasses[(n - 1) / 2]),
                       QString::number(floor) + QLatin1Char('F')});
    }
    // A single out-patient room 'OP' of class A is tied to the OPD station.
    c.execute(QStringLiteral("INSERT INTO build_file.tbCoRoom (RoomID, RoomClassID, StationID) VALUES ('OP', 'A', 'OPD')"));
}

const DemoRegistration settingsDemo{{100, QStringLiteral("hospital settings, switches and counters"), fillSettings}};
const DemoRegistration referenceFilesDemo{{101, QStringLiteral("locations, codes, companies, doctors, stations, rooms"),
                                   fillReferenceFiles}};

} // namespace
} // namespace qx::hospitaldb
