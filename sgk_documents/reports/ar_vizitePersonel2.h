#pragma once
// The sick-visit paper of the insured's spouse or child (Ek-5): the
// insured's paper with the patient in block B, a validity date six months
// after the document date, and the month table without earnings.
#include "sgk_documents/reports/ar_vizitePersonel.h"

namespace sgk_documents {

class ar_vizitePersonel2 : public ar_vizitePersonel {
    Q_OBJECT
public:
    explicit ar_vizitePersonel2(QObject *parent = nullptr);

protected:
    QString etiketMetni() const override;
    void BaslikDoldur() override;
};

// The validity date of a relative's paper: six calendar months after the
// document date (today when the typed text is no valid date), the month's
// last day when the day does not exist there; "dd.MM.yyyy".
QString viziteGecerlilikTarihi(const QString &belgeTarihi);

} // namespace sgk_documents
