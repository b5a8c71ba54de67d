#include "core/ui/period_box.h"

#include "core/ui/screen_parts.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace core {

void DonemKutusuKur(QGroupBox *box, std::array<QPushButton *, 4> &ZamanSec, std::array<QLineEdit *, 2> &TXTzaman,
                    QLabel *&baslik, const DonemKutusuOlculeri &olculer)
{
    const char *oklar[4] = {"<", ">", "<", ">"};
    for (int i = 0; i < 4; ++i) {
        ZamanSec[i] = makeButton(box, QStringLiteral("ZamanSec_%1").arg(i), QString::fromLatin1(oklar[i]));
        ZamanSec[i]->setFixedSize(olculer.ok, olculer.satir);
    }
    for (int i = 0; i < 2; ++i) {
        TXTzaman[i] = makeBox(box, QStringLiteral("TXTzaman_%1").arg(i), i == 0 ? 4 : 2);
        TXTzaman[i]->setReadOnly(true);
        TXTzaman[i]->setAlignment(Qt::AlignCenter);
        TXTzaman[i]->setFixedSize(i == 0 ? olculer.yil : olculer.ay, olculer.satir);
    }
    baslik = new QLabel(box);
    baslik->setObjectName(QStringLiteral("lblGoster_4"));
    baslik->setAlignment(Qt::AlignCenter);
    QFont kalin = baslik->font();
    kalin.setBold(true);
    if (olculer.baslikPunto > 0)
        kalin.setPointSize(olculer.baslikPunto);
    baslik->setFont(kalin);

    auto *donem = new QGridLayout(box);
    donem->setContentsMargins(olculer.kenar, 2, olculer.kenar, 2);
    donem->setHorizontalSpacing(2);
    donem->setVerticalSpacing(2);
    donem->addWidget(ZamanSec[0], 0, 0);
    donem->addWidget(TXTzaman[0], 0, 1);
    donem->addWidget(ZamanSec[1], 0, 2);
    donem->setColumnStretch(3, 1);
    donem->addWidget(ZamanSec[2], 0, 4);
    donem->addWidget(TXTzaman[1], 0, 5);
    donem->addWidget(ZamanSec[3], 0, 6);
    donem->addWidget(baslik, 1, 0, 1, 7);
}

} // namespace core
