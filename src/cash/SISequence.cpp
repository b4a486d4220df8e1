#include "cash/SISequence.h"

#include "components/SaveKeys.h"
#include "hospitaldb/StockCardKinds.h"
#include "platform/Values.h"

namespace qx {

namespace {
QString& siSequenceNumber() {
    static QString number;
    return number;
}

QString salesInvoiceOf(qint64 sequence) { return QStringLiteral("SI") + Format(double(sequence), QStringLiteral("000000")); }
} // namespace

QString CurrentSISequenceNumber() { return siSequenceNumber(); }

void SetCurrentSISequenceNumber(const QString& number) {
    siSequenceNumber() = number;
    // A sale whose answer was lost keeps the number in use while its fate is not known (saved again,
    // it takes that number again); found posted, the sequence passes over it, so that no posted
    // sale's number is offered again.
    static const bool watching = [] {
        SaveKeys::instance().whenLostSaveFoundPosted(hospitaldb::kSalesInvoiceClaimKind, [](const QStringList& numbers) {
            auto next = qint64(Val(siSequenceNumber()));
            if (!numbers.contains(salesInvoiceOf(next)))
                return;
            while (numbers.contains(salesInvoiceOf(next)))
                ++next;
            siSequenceNumber() = QString::number(next);
        });
        return true;
    }();
    (void)watching;
}

} // namespace qx
