#include "core/ui/code_pick_list.h"

#include "core/ui/data_access.h"
#include "core/ui/error_box.h"
#include "core/ui/keyboard.h"
#include "core/ui/screen_parts.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace core {

KodSecimListesi::KodSecimListesi(QWidget *parent, const QString &secAdi, const QString &iptalAdi, bool iptalOnde)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("XPFrm"));
    setFrameShape(QFrame::Box);
    setAutoFillBackground(true);
    lstBox = new QListWidget(this);
    lstBox->setObjectName(QStringLiteral("lstBox"));
    auto *buttons = new QHBoxLayout;
    if (iptalOnde) {
        iptal = makeButton(this, iptalAdi, QStringLiteral("İptal"));
        sec = makeButton(this, secAdi, QStringLiteral("Seç"));
        buttons->addWidget(iptal);
        buttons->addWidget(sec);
    } else {
        sec = makeButton(this, secAdi, QStringLiteral("Seç"));
        iptal = makeButton(this, iptalAdi, QStringLiteral("İptal"));
        buttons->addStretch();
        buttons->addWidget(sec);
        buttons->addWidget(iptal);
    }
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lstBox, 1);
    layout->addLayout(buttons);
    hide();
    connect(sec, &QPushButton::clicked, this, &KodSecimListesi::secildi);
    connect(lstBox, &QListWidget::itemDoubleClicked, this, &KodSecimListesi::secildi);
    connect(iptal, &QPushButton::clicked, this, &KodSecimListesi::iptalEdildi);
}

void KodSecimListesi::ListeDoldur(const std::function<QStringList(Database &)> &satirlar)
{
    SetBusyCursor();
    lstBox->clear();
    Trap(QStringLiteral("ListeDoldur"), [&] {
        ScopedDb db(dbSabit);
        if (!db.isOpen())
            return;
        lstBox->addItems(satirlar(*db));
    });
    SetDefaultCursor();
}

} // namespace core
