// The start declaration panel of the documents screen: the person's
// declaration row, the clerk's answers and the declaration it opens.
#include "sgk_documents/screens/frm_belgeler.h"
#include "core/ui/actions.h"

#include "sgk_documents/model/bildirge.h"
#include "sgk_documents/reports/ar_Bildirge.h"
#include "sgk_documents/screens/is_tablolari.h"

#include "core/model/database.h"
#include "core/ui/data_access.h"
#include "core/ui/error_box.h"
#include "core/ui/grid_utils.h"
#include "core/ui/keyboard.h"
#include "core/ui/screen_parts.h"
#include "platform/grid/grid.h"
#include "platform/ui/messages.h"
#include "platform/widgets/character_limit.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace sgk_documents {

namespace ui = platform::ui;

namespace {

// A word-wrapped label for the panel's captions, made bold only when asked.
QLabel *yazi(QWidget *parent, const QString &text, bool bold = false)
{
    auto *label = new QLabel(text, parent);
    label->setWordWrap(true);
    if (bold) {
        QFont f = label->font();
        f.setBold(true);
        label->setFont(f);
    }
    return label;
}

} // namespace

void frm_belgeler::buildBildirgeKontrolleri()
{
    // Every control here is parented to frmIseGiris, so buildPanels creates that panel before
    // calling this.
    QGroupBox *p = frmIseGiris;
    // The index order carries meaning: 0 to 2 are the article 30 choices, 3 and 4 the insurance
    // branch, and 5 and 6 the document's nature.
    const QStringList secenekler{QStringLiteral("Eski Hükümlü"),
                                 QStringLiteral("Sakat"),
                                 QStringLiteral("HiçBiri"),
                                 QStringLiteral("Sosyal Güvenlik Destek Primi"),
                                 QStringLiteral("Tüm Sigorta Kolları"),
                                 QStringLiteral("İLK"),
                                 QStringLiteral("TEKRAR")};
    XPFrame5 = new QGroupBox(p);
    XPFrame5->setObjectName(QStringLiteral("XPFrame5"));
    XPFrame4 = new QGroupBox(p);
    XPFrame4->setObjectName(QStringLiteral("XPFrame4"));
    for (int i = 0; i < 7; ++i) {
        // Options 5 and 6 go into XPFrame5 and options 3 and 4 into XPFrame4. Options 0 to 2 sit
        // on the panel itself and are later laid out in one row of the grid.
        QWidget *parent = i >= 5 ? XPFrame5 : i >= 3 ? static_cast<QWidget *>(XPFrame4) : p;
        XPOption2[size_t(i)] = core::makeOption(parent, QStringLiteral("XPOption2_%1").arg(i), secenekler[i]);
    }
    // Three groups; the pension branch starts with neither chosen.
    for (auto [from, to] : {std::pair{0, 2}, std::pair{3, 4}, std::pair{5, 6}}) {
        // One button group per index range makes each set exclusive on its own, so choosing an
        // article 30 option never clears the nature choice.
        auto *group = new QButtonGroup(p);
        for (int i = from; i <= to; ++i)
            group->addButton(XPOption2[size_t(i)]);
    }
    // İLK and HiçBiri are the defaults. The branch pair 3 and 4 has no default.
    XPOption2[5]->setChecked(true);
    XPOption2[2]->setChecked(true);
    auto *mahiyet = new QHBoxLayout(XPFrame5);
    mahiyet->setContentsMargins(4, 2, 4, 2);
    mahiyet->addWidget(XPOption2[5]);
    mahiyet->addWidget(XPOption2[6]);
    auto *kol = new QHBoxLayout(XPFrame4);
    kol->setContentsMargins(4, 2, 4, 2);
    kol->addWidget(XPOption2[3]);
    kol->addWidget(XPOption2[4]);

    // Check1[0] to Check1[2] are the "receives a pension" boxes of the three institution rows.
    // Check1[3] is the photo question and starts checked.
    for (int i = 0; i < 4; ++i) {
        Check1[size_t(i)] = new QCheckBox(QStringLiteral("EVET"), p);
        Check1[size_t(i)]->setObjectName(QStringLiteral("Check1_%1").arg(i));
    }
    Check1[3]->setChecked(true);
    // The txt boxes work by index: 0 to 2 hold the institutions' registry numbers, 3 to 5 the
    // previous workplace, its title and its address, and 6 the start date. Only index 5 is a
    // multi-line area; txtMetni and setTxtMetni rely on that.
    for (int i = 0; i < 7; ++i) {
        QWidget *box = nullptr;
        if (i == 5) {
            auto *adres = new platform::widgets::TextArea(p);
            adres->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
            adres->setTabChangesFocus(true);
            // The area has a fixed 44-pixel height and an always-visible scroll bar, so a long
            // address scrolls instead of growing the grid.
            adres->setFixedHeight(44);
            box = adres;
        } else {
            auto *line = new QLineEdit(p);
            platform::widgets::keepControlsOut(line);
            box = line;
        }
        box->setObjectName(QStringLiteral("txt_%1").arg(i));
        core::installFocusTint(box);
        txt[size_t(i)] = box;
    }
    XPButton5 = core::makeButton(p, QStringLiteral("XPButton5"), QStringLiteral("Liste Al"));
    XPButton6 = core::makeButton(p, QStringLiteral("XPButton6"), QStringLiteral("İptal"));

    // Three columns: the caption, then the value with its "yes" box. Rows that span columns 1 to 2
    // or 0 to 2 take the full width.
    auto *g = new QGridLayout(p);
    g->setContentsMargins(8, 4, 8, 6);
    g->setHorizontalSpacing(6);
    g->setVerticalSpacing(3);
    int r = 0;
    g->addWidget(yazi(p, QStringLiteral("Belgenin Mahiyeti")), r, 0);
    g->addWidget(XPFrame5, r, 1, 1, 2);
    ++r;
    g->addWidget(yazi(p, QStringLiteral("Belgede Fotoğraf Çıksın mı ?")), r, 0);
    g->addWidget(Check1[3], r, 1);
    ++r;
    g->addWidget(yazi(p, QStringLiteral("Sosyal Sigortalar Kurumundan (SSK) Yaşlılık Aylığı Alıyorsa Devam Etmek "
                                        "İstediği Sigorta Kolu")),
                 r, 0);
    g->addWidget(XPFrame4, r, 1, 1, 2);
    ++r;
    g->addWidget(yazi(p,
                      QStringLiteral("Diğer Sosyal Güvenlik Kurumlarında Geçen Hizmetleri ve Bu Kurumlardan Aylık "
                                     "Alıp Almadığı"),
                      true),
                 r, 0, 1, 3);
    ++r;
    g->addWidget(yazi(p, QStringLiteral("Kurumun Adı"), true), r, 0);
    g->addWidget(yazi(p, QStringLiteral("Sicil / Sandık No"), true), r, 1);
    g->addWidget(yazi(p, QStringLiteral("Aylık Alıyor mu ?"), true), r, 2);
    ++r;
    const QStringList kurumlar{QStringLiteral("TC Emekli Sandığı"), QStringLiteral("Bağ-Kur"), QStringLiteral("Diğer")};
    // Row i pairs kurumlar[i] with txt[i] and Check1[i], so the institution order here must match
    // the index order of txt and Check1.
    for (int i = 0; i < 3; ++i, ++r) {
        g->addWidget(yazi(p, kurumlar[i]), r, 0);
        g->addWidget(txt[size_t(i)], r, 1);
        g->addWidget(Check1[size_t(i)], r, 2);
    }
    g->addWidget(yazi(p,
                      QStringLiteral("Bu İşyerine Girmeden Önce Sigortalı Olarak Çalışmış ise Son Çalıştığı "
                                     "İşyerinin"),
                      true),
                 r, 0, 1, 3);
    ++r;
    const QStringList isyeri{QStringLiteral("İşyeri"), QStringLiteral("Ünvanı"), QStringLiteral("Adresi")};
    // The previous workplace rows use txt[3] to txt[5] and span both value columns.
    for (int i = 0; i < 3; ++i, ++r) {
        g->addWidget(yazi(p, isyeri[i]), r, 0);
        g->addWidget(txt[size_t(3 + i)], r, 1, 1, 2);
    }
    g->addWidget(yazi(p, QStringLiteral("Sigrtalının İşe Başlayacağı / Başladığı Tarih")), r, 0);
    g->addWidget(txt[6], r, 1);
    ++r;
    g->addWidget(yazi(p, QStringLiteral("Sigortalı İş Kanununun 30. Maddesine Göre çalıştırılıyorsa")), r, 0);
    auto *madde = new QHBoxLayout;
    for (int i = 0; i < 3; ++i)
        madde->addWidget(XPOption2[size_t(i)]);
    g->addLayout(madde, r, 1, 1, 2);
    ++r;
    auto *dugmeler = new QHBoxLayout;
    dugmeler->addStretch();
    dugmeler->addWidget(XPButton5);
    dugmeler->addWidget(XPButton6);
    g->addLayout(dugmeler, r, 0, 1, 3);
    // The 3:3:2 stretch gives the pension check column the least room.
    g->setColumnStretch(0, 3);
    g->setColumnStretch(1, 3);
    g->setColumnStretch(2, 2);

    core::connectAction(XPButton5, &QPushButton::clicked, this, &frm_belgeler::XPButton5_Click);
    core::connectAction(XPButton6, &QPushButton::clicked, this, &frm_belgeler::XPButton6_Click);
}

// A line edit gives its text. Any other box is taken as the address area made at index 5.
QString frm_belgeler::txtMetni(int index) const
{
    QWidget *box = txt.at(size_t(index));
    if (auto *line = qobject_cast<QLineEdit *>(box))
        return line->text();
    return static_cast<QPlainTextEdit *>(box)->toPlainText();
}

void frm_belgeler::setTxtMetni(int index, const QString &text)
{
    QWidget *box = txt.at(size_t(index));
    if (auto *line = qobject_cast<QLineEdit *>(box))
        line->setText(text);
    else
        static_cast<QPlainTextEdit *>(box)->setPlainText(text);
}

// Fields 6 and 3 to 5 are cleared first so that a person without a declaration row leaves them
// empty. BildirgeDoldur then refills them from the row when there is one.
void frm_belgeler::cmdIseGiris_Click()
{
    for (int i : {6, 3, 4, 5})
        setTxtMetni(i, QString());
    BildirgeDoldur();
    // With no row the panel stays closed and the institution boxes 0 to 2 keep what they held.
    if (sprBildirge->MaxRows() <= 0) {
        ui::MsgBox(QStringLiteral("Kayıtlı personel bulunamadı."), ui::vbCritical | ui::vbOKOnly, QStringLiteral("Dikkat"));
        return;
    }
    // The institution boxes are never filled from the row; they are emptied each time the panel
    // opens.
    for (int i : {0, 1, 2})
        setTxtMetni(i, QString());
    panelAc(frmIseGiris);
}

void frm_belgeler::BildirgeDoldur()
{
    // The work table drops to zero rows first, so the table and the "no staff" check in
    // cmdIseGiris_Click reflect only the person chosen now.
    sprBildirge->setMaxRows(0);
    seciliKisiIcin(QStringLiteral("Bildirge doldur"), [this](platform::db::Database &db, const QString &tcno) {
        const std::optional<QStringList> satir = bildirgeSatiri(db, tcno);
        if (!satir)
            return;
        sprBildirge->setMaxRows(1);
        // Column c takes entry c - 1 of the row. Columns bBos18 and bBos22 are not written.
        for (int c = 1; c <= satir->size(); ++c)
            if (c != bBos18 && c != bBos22)
                core::SetSprTxt(sprBildirge, 1, c, satir->at(c - 1));
        // The start date and the previous workplace values are copied from the same row into the
        // editable boxes, where the clerk may change them before printing.
        setTxtMetni(6, satir->at(bIseGiris - 1));
        setTxtMetni(3, satir->at(bOncekiIsyeri - 1));
        setTxtMetni(4, satir->at(bOncekiIs - 1));
        setTxtMetni(5, satir->at(bOncekiAdres - 1));
    });
}

// A snapshot of the panel for the declaration report: work table row 1, the seven text boxes, the
// seven option states and the four check boxes, all by the same indices as above.
BildirgeGirdisi frm_belgeler::bildirgeGirdisi() const
{
    BildirgeGirdisi girdi;
    girdi.satir = isTablosuSatiri(sprBildirge, 1);
    for (int i = 0; i < 7; ++i) {
        girdi.txt[size_t(i)] = txtMetni(i);
        girdi.secili[size_t(i)] = XPOption2[size_t(i)]->isChecked();
    }
    for (int i = 0; i < 4; ++i)
        girdi.evet[size_t(i)] = Check1[size_t(i)]->checkState() == Qt::Checked;
    return girdi;
}

void frm_belgeler::XPButton5_Click()
{
    // The report object is made once and reused. Its input is replaced on every print, so nothing
    // from an earlier person stays in it.
    if (!m_bildirge)
        m_bildirge = new ar_Bildirge(this);
    m_bildirge->girdi = bildirgeGirdisi();
    // The panel closes once the report window returns, and also when showing it failed.
    core::Trap(QStringLiteral("XPButton5_Click"), [this] { m_bildirge->ShowModal(); });
    XPButton6_Click();
}

void frm_belgeler::XPButton6_Click() { panelKapat(frmIseGiris); }

} // namespace sgk_documents
