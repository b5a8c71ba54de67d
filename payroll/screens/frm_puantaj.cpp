/*
 * Runs the timesheet (puantaj) screen. The clerk picks a period and a person from the list; the
 * screen loads the person's card and stored month into one-cell number boxes, recomputes day and
 * hour amounts, SGK days and the deductions' total as keys are pressed, and calculates the month.
 * It then saves, deletes, reopens or carries the month to the next one, or runs a bulk calculation
 * over one or all institutions. Shared state ties these steps together: calcState(), the card in
 * m_kart, and the m_okunan* snapshots and m_acilanAy trace taken at load, which save, delete and
 * carry compare against to find changes made elsewhere. Yukleniyor keeps loads from marking the
 * month changed, and m_ayDegisti with PuantajHesaplandi makes ayiBirak ask before the person,
 * period or screen is left.
 */
#include "payroll/screens/frm_puantaj.h"
#include "core/ui/actions.h"
#include "core/ui/period_box.h"

#include "payroll/engine/calc_state.h"
#include "payroll/engine/engine.h"
#include "payroll/model/code_pick.h"
#include "payroll/model/timesheet_calc.h"
#include "payroll/model/bulk_calc.h"
#include "payroll/model/carry_forward.h"
#include "payroll/model/law_params.h"
#include "payroll/model/lookups.h"
#include "payroll/model/month_calc.h"
#include "payroll/model/month_checks.h"
#include "payroll/model/month_row.h"
#include "payroll/model/staff_list.h"
#include "payroll/screens/rate_question.h"
#include "personnel/model/card_record.h"

#include "core/base/numbers.h"
#include "core/base/text_utils.h"
#include "core/base/value_utils.h"
#include "core/model/firm_values.h"
#include "core/model/firma.h"
#include "core/model/institutions.h"
#include "core/model/rights.h"
#include "core/screens/frm_anaform.h"
#include "core/screens/frm_kurumSec.h"
#include "core/ui/child_forms.h"
#include "core/ui/code_pick_list.h"
#include "core/ui/data_access.h"
#include "core/ui/error_box.h"
#include "core/ui/grid_utils.h"
#include "core/ui/keyboard.h"
#include "core/ui/list_rows.h"
#include "core/ui/screen_parts.h"
#include "core/ui/staff_panel.h"
#include "platform/fs/files.h"
#include "platform/grid/decimal.h"
#include "platform/grid/grid.h"
#include "platform/grid/keys.h"
#include "platform/ui/messages.h"
#include "platform/ui/units.h"
#include "platform/widgets/progress.h"

#include <QAbstractItemDelegate>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QCloseEvent>
#include <QSignalBlocker>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <memory>

namespace payroll {

namespace ui = platform::ui;
namespace keys = platform::grid;
using platform::grid::Grid;

namespace {

// Every label and box of the screen takes this height. The three widths are in pixels, one for
// each box kind made by sayiKutusu.
constexpr int kSatir = 20;       // height of a box row
constexpr int kTutarGenislik = 88;
constexpr int kGunGenislik = 40;
constexpr int kTamGenislik = 29;

// What a number box holds: amounts with two decimals and grouping, days and
// hours with one decimal, days of the month and SGK days as whole numbers.
enum class KutuTuru { Tutar, GunSaat, Tam };

// The kind comes from the number of decimals kutuOndaligi gives for the index: 0 makes a
// whole-number box, 1 a day or hour box, and any other count an amount box.
KutuTuru kutuTuru(int i)
{
    switch (kutuOndaligi(i)) {
    case 0:
        return KutuTuru::Tam;
    case 1:
        return KutuTuru::GunSaat;
    default:
        return KutuTuru::Tutar;
    }
}

// The captions of the results, the special deductions' total last.
constexpr std::array<const char *, 8> kSonucBasliklari = {"Brüt",         "Sigorta",        "İşsizlik Sigortası",
                                                         "Vergi",        "Damga Vergisi",  "Vergi İndirimi",
                                                         "Hesaba Dahil Edilen AGİ", "Özel Kesintiler Toplamı"};

// The name of a box of the month: its caption on the screen; an amount beside
// a count of days or hours is named after the count.
QString kutuAdi(int i)
{
    // The five day counts in the order of KGun to KGun+4. The amount boxes KGunTutar to
    // KGunTutar+4 are named from this same list.
    static const std::array<const char *, 5> gunler = {"Çalışma Günü", "Hafta Tatili", "Genel Tatil", "Yıllık İzin",
                                                       "Mazeret İzni"};
    const QString tutari = QStringLiteral(" Tutarı");
    // The ranges are tried before the single boxes. For example, KGunTutar+2 becomes
    // kutuAdi(KGun+2), so it reads "Genel Tatil Tutarı".
    if (i >= KGun && i < KGun + 5)
        return QString::fromUtf8(gunler[size_t(i - KGun)]);
    if (i >= KGunTutar && i < KGunTutar + 5)
        return kutuAdi(i - KGunTutar + KGun) + tutari;
    // The extra income and deduction lines are counted from 1 in the name, so KEkGelirTutar itself
    // is "GELİRLER, 1. satır".
    if (i >= KEkGelirTutar && i < KEkGelirTutar + 6)
        return QStringLiteral("GELİRLER, %1. satır").arg(i - KEkGelirTutar + 1);
    if (i >= KEkGiderTutar && i < KEkGiderTutar + 6)
        return QStringLiteral("GİDERLER, %1. satır").arg(i - KEkGiderTutar + 1);
    // The range is inclusive and indexes an array of eight, so KSonuc to KKesintiToplami must span
    // exactly eight boxes.
    if (i >= KSonuc && i <= KKesintiToplami)
        return QString::fromUtf8(kSonucBasliklari[size_t(i - KSonuc)]);
    switch (i) {
    case KUcret:
        return QStringLiteral("Ücret");
    case KGirisGunu:
        return QStringLiteral("Giriş Günü");
    case KCikisGunu:
        return QStringLiteral("Çıkış Günü");
    case KOncekiKumMatrah:
        return QStringLiteral("Küm.Vergi Matrahı");
    case KOncekiKumVergi:
        return QStringLiteral("Küm.Vergi");
    case KEksikSaat:
        return QStringLiteral("Eksik Saat");
    case KGenelMesaiSaat:
        return QStringLiteral("Mesai Saati (Gn-Pz)");
    case KFazlaMesaiSaat:
        return QStringLiteral("Fazla Mesai Saati");
    case KEksikSaatTutar:
    case KGenelMesaiTutar:
    case KFazlaMesaiTutar:
        // Each of these three amounts is named after the box one index below it, so each hour box
        // has to sit directly before its amount.
        return kutuAdi(i - 1) + tutari;
    case KIkramiye:
        return QStringLiteral("İkramiye");
    case KSskGunu:
        return QStringLiteral("SSK Günü");
    case KEksikGun:
        return QStringLiteral("Eksik Gün");
    // An index with no caption gets an empty name.
    default:
        return QString();
    }
}

// A number box; a value typed beyond its limits is refused by its name.
Grid *sayiKutusu(QWidget *parent, const QString &name, KutuTuru tur, const QString &ad)
{
    // A grid made into a single cell. Amounts take two decimals from 0 up to core::kTutarUstSinir,
    // with the last flag on; days and hours take one decimal up to 999.9; whole numbers go up to
    // 999. The name given here is the one a refused value is reported under.
    auto *box = new Grid(parent);
    box->setObjectName(name);
    box->makeCellBox();
    core::nameRefusedNumbers(box, ad);
    switch (tur) {
    case KutuTuru::Tutar:
        box->setNumberColumn(1, 2, 0, core::kTutarUstSinir, true);
        box->setFixedSize(kTutarGenislik, kSatir);
        break;
    case KutuTuru::GunSaat:
        box->setNumberColumn(1, 1, 0, 999.9);
        box->setFixedSize(kGunGenislik, kSatir);
        break;
    case KutuTuru::Tam:
        box->setNumberColumn(1, 0, 0, 999);
        box->setFixedSize(kTamGenislik, kSatir);
        break;
    }
    core::installFocusTint(box);
    return box;
}

using core::kutuYaz;

QLabel *etiket(QWidget *parent, const QString &text)
{
    auto *label = new QLabel(text, parent);
    label->setFixedHeight(kSatir);
    return label;
}

// A code box: wide enough for every code the tables take (0-255).
QLineEdit *kodKutusu(QWidget *parent, const QString &name)
{
    // At most three characters, and wide enough for "888" plus 10 pixels of margin.
    QLineEdit *box = core::makeBox(parent, name, 3);
    box->setAlignment(Qt::AlignCenter);
    box->setFixedSize(box->fontMetrics().horizontalAdvance(QStringLiteral("888")) + 10, kSatir);
    core::installFocusTint(box);
    return box;
}

QLineEdit *aciklamaKutusu(QWidget *parent, const QString &name, int maxLength)
{
    QLineEdit *box = core::makeBox(parent, name, maxLength);
    box->setReadOnly(true);
    box->setFixedHeight(kSatir);
    // A description longer than the box shows from its first letter, and
    // whole in its tip.
    core::connectAction(box, &QLineEdit::textChanged, box, [box](const QString &text) {
        box->setCursorPosition(0);
        box->setToolTip(text);
    });
    return box;
}

// Both roles are set so that the colour holds for a label as well as for a button's text.
void yaziRengi(QWidget *w, const QColor &color)
{
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, color);
    p.setColor(QPalette::ButtonText, color);
    w->setPalette(p);
}

QString sayiMetni(int n) { return QString::number(n); }

// Hands what is typed into the box's open editor to its cell, so that a key's
// computation reads it.
void editoruOnayla(Grid *box)
{
    // Only a focused widget inside the box counts, which is the box's own cell editor; with the
    // focus on the box itself or elsewhere, nothing is committed.
    QWidget *editor = QApplication::focusWidget();
    if (editor && editor != box && box->isAncestorOf(editor))
        emit box->itemDelegate()->commitData(editor);
}

// Empties the box, its open editor included.
void kutuBosalt(Grid *box)
{
    // The open editor is emptied as well, so that committing it later does not write the old text
    // back into the cleared cell.
    QWidget *editor = QApplication::focusWidget();
    if (editor && editor != box && box->isAncestorOf(editor))
        if (auto *line = qobject_cast<QLineEdit *>(editor))
            line->clear();
    core::SetSprTxt(box, 1, 1, QString());
}

// Joins the lines of every message box text on the screen.
const QString kCrLf = QStringLiteral("\r\n");

// A code box as the number its leading digits make.
int kodDegeri(const QLineEdit *box) { return int(core::Val(box->text())); }

} // namespace

// A frameless tool window that is deleted when it closes. The letter strip and help picture run
// across the top; below them, the period and person list sit on the left, and the person, the
// month and the buttons on the right.
frm_puantaj::frm_puantaj(QWidget *parent) : QWidget(parent, Qt::Window | Qt::FramelessWindowHint | Qt::Tool)
{
    setObjectName(QStringLiteral("frm_puantaj"));
    setWindowTitle(QStringLiteral("Puantaj"));
    setAttribute(Qt::WA_DeleteOnClose);
    QFont f = font();
    f.setPointSize(8);
    setFont(f);

    // Everything on the screen sits inside frmAna, which is disabled while the code pick list or
    // the bulk frame is open.
    frmAna = new QWidget(this);
    frmAna->setObjectName(QStringLiteral("frmAna"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(frmAna);
    auto *page = new QVBoxLayout(frmAna);
    page->setContentsMargins(4, 4, 4, 4);
    page->setSpacing(3);

    auto *body = new QHBoxLayout;
    body->setSpacing(4);
    auto *left = new QWidget(this);
    left->setFixedWidth(178);
    // This has to run before the letter row below, because it creates m_panel, whose harfSeridi is
    // placed next.
    buildPeriodAndList(left);

    auto *harfler = new QHBoxLayout;
    harfler->setSpacing(2);
    harfler->addWidget(m_panel->harfSeridi);
    harfler->addStretch();
    Image2 = core::makeHelpPicture(this, QStringLiteral("Puantaj"));
    harfler->addWidget(Image2);
    page->addLayout(harfler);

    body->addWidget(left);
    auto *right = new QVBoxLayout;
    right->setSpacing(3);
    right->addWidget(buildPerson());
    right->addWidget(buildMonth(), 1);
    right->addWidget(buildButtons());
    body->addLayout(right, 1);
    page->addLayout(body, 1);

    // The pick list and the bulk frame are not in any layout. They float at fixed places over the
    // page and are shown on demand.
    buildPickList();
    buildBulkFrame();
    // Wider than the main window, so that the extra incomes', deductions' and
    // missing days' descriptions show whole at their longest (50 letters); it
    // still lies on a display of 1366 pixels.
    setFixedSize(ui::twips(19695), ui::twips(8880));
    // Runs last, because it connects widgets built by every step above.
    bindEvents();
}

// The disconnection keeps a LostFocus of a box from reaching spRX_LostFocus on a screen that is
// half destroyed.
frm_puantaj::~frm_puantaj()
{
    // The boxes lose the focus while they are destroyed.
    for (Grid *box : spRX)
        if (box)
            disconnect(box, nullptr, this, nullptr);
}

void frm_puantaj::buildPeriodAndList(QWidget *page)
{
    // DonemKutusuKur fills the four step buttons ZamanSec, the year and month boxes TXTzaman, and
    // lblGoster[4], which shows the period's title.
    frmDonem = new QGroupBox(QStringLiteral("PUANTAJ AY'ı"), page);
    frmDonem->setObjectName(QStringLiteral("frmDonem"));
    core::DonemKutusuKur(frmDonem, ZamanSec, TXTzaman, lblGoster[4], {kSatir, 20, 44, 28});

    // The seven columns match the rows PersonelDoldur gives: name, surname, ID, TC no, first entry
    // date, exit date and last entry date. Column 4 is the key that the rest of the screen looks
    // people up by, and only the first two columns are shown.
    sprPersonel = new Grid(0, 7, page);
    sprPersonel->setObjectName(QStringLiteral("sprPersonel"));
    sprPersonel->SetText(1, 0, QStringLiteral("Adı"));
    sprPersonel->SetText(2, 0, QStringLiteral("Soyadı"));
    for (int c = 1; c <= 7; ++c)
        sprPersonel->setColLocked(c, true);
    for (int c = 3; c <= 7; ++c)
        sprPersonel->setColHidden(c, true);
    sprPersonel->setColWidth(1, 72);
    sprPersonel->setColWidth(2, 72);

    core::PersonelPaneli::Secenekler secenekler;
    secenekler.aramaUstte = true;
    secenekler.harfGenislik = 26;
    secenekler.sonraki = true;
    secenekler.soyadaGore = true;
    m_panel = new core::PersonelPaneli(sprPersonel, secenekler, page);
    // Runs when the panel moves to a row. kendi is the row of the person shown, found by TC no,
    // and arama says whether the move came from a search. The list is set back to the shown person
    // before asking, so that a save stores the month under that person.
    m_panel->setSatirYukleyici([this](int row) {
        // The list has moved on already: the month is saved (or not) under
        // the person it belongs to.
        const int kendi = yukluSatir();
        // The flag is cleared as it is read, so it applies to this one move only.
        const bool arama = std::exchange(m_aramadan, false);
        if (kendi > 0) {
            if (kendi != row)
                satirSec(kendi);
            // Letters typed on after "İptal" keep to the month shown.
            if (arama && m_aramadaKalindi && ayKaydedilmedi())
                return;
            // The clerk cancelled the question. The search state is kept, so that letters typed on
            // do not ask again while the same month is shown.
            if (!ayiBirak()) {
                m_aramadaKalindi = arama;
                // The click that chose the row selects it after this: the
                // list keeps to the month shown.
                core::postAction(this, [this, kendi] {
                    if (yukluSatir() == kendi)
                        satirSec(kendi);
                });
                return;
            }
            if (kendi != row)
                satirSec(row);
        }
        // Reached when no person was shown, or once the month has been saved or given up.
        PersonelOKU(row);
    });
    // Any focus inside this window outside the two search boxes ends the "stayed in search" state,
    // so the next search move asks again.
    core::connectAction(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) {
        if (now && now->window() == this && now != txtAra[0] && now != txtAra[1])
            m_aramadaKalindi = false;
    });
    txtAra = m_panel->txtAra;
    optF = m_panel->optF;
    btnSonraki = m_panel->btnSonraki;
    XPCheck1 = m_panel->XPCheck1;
    cmdKurumDegistir = core::makeButton(page, QStringLiteral("cmdKurumDegistir"), QStringLiteral("Kurum Değiştir"));

    auto *dugmeler = new QHBoxLayout;
    dugmeler->setSpacing(2);
    dugmeler->addWidget(cmdKurumDegistir);
    dugmeler->addWidget(btnSonraki);
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(3);
    column->addWidget(frmDonem);
    column->addWidget(m_panel, 1);
    column->addLayout(dugmeler);
    column->addWidget(XPCheck1);

    // Tab runs through the letter buttons, the period steps, the year and month, the search boxes,
    // the list, the sort box and the two buttons.
    QList<QWidget *> sira(optF.begin(), optF.end());
    sira << ZamanSec[0] << ZamanSec[1] << ZamanSec[2] << ZamanSec[3] << TXTzaman[0] << TXTzaman[1] << txtAra[0]
         << txtAra[1] << sprPersonel << XPCheck1 << cmdKurumDegistir << btnSonraki;
    core::tabOrder(sira);
}

QWidget *frm_puantaj::buildPerson()
{
    auto *area = new QWidget(this);
    frmPersonel = new QGroupBox(area);
    frmPersonel->setObjectName(QStringLiteral("frmPersonel"));
    // The lblGoster indices: 0 holds the TC no, 1 the SSK no, 2 the full name and 6 the status.
    // Index 4 is the period title and index 5 the net.
    for (int i : {0, 1, 2, 6}) {
        lblGoster[i] = new QLabel(frmPersonel);
        lblGoster[i]->setObjectName(QStringLiteral("lblGoster_%1").arg(i));
        lblGoster[i]->setFixedHeight(kSatir);
    }
    lblGoster[2]->setAlignment(Qt::AlignCenter);
    QFont buyuk = lblGoster[2]->font();
    buyuk.setPointSize(12);
    buyuk.setBold(true);
    lblGoster[2]->setFont(buyuk);
    lblGoster[2]->setFixedHeight(24);
    cmbTip = new QComboBox(frmPersonel);
    cmbTip->setObjectName(QStringLiteral("cmbTip"));
    cmbTip->setFixedSize(90, kSatir);
    // The entry and exit days live in the card frame and are whole numbers.
    for (int i : {KGirisGunu, KCikisGunu})
        spRX[i] = sayiKutusu(frmPersonel, QStringLiteral("spRX_%1").arg(i), KutuTuru::Tam, kutuAdi(i));
    // Slot 14 is the reason for leaving. Its description takes up to 140 letters, against 50 for
    // the month's slots.
    txtG[14] = kodKutusu(frmPersonel, QStringLiteral("txtG_14"));
    txtAciklama[14] = aciklamaKutusu(frmPersonel, QStringLiteral("txtAciklama_14"), 140);
    Label4 = new QLabel(QStringLiteral("  Bu alan bilgi amaçlıdır. ÜCRET haricindeki gerekli düzenlemeleri Personel "
                                       "bilgilerinden yapabilirsiniz."),
                        frmPersonel);
    Label4->setObjectName(QStringLiteral("Label4"));
    Label4->setWordWrap(true);

    auto *grid = new QGridLayout(frmPersonel);
    grid->setContentsMargins(4, 2, 4, 2);
    grid->setHorizontalSpacing(4);
    grid->setVerticalSpacing(2);
    grid->addWidget(etiket(frmPersonel, QStringLiteral("TC Kimlik No.")), 0, 0);
    grid->addWidget(lblGoster[0], 0, 1);
    grid->addWidget(etiket(frmPersonel, QStringLiteral("SSK No.")), 0, 2);
    grid->addWidget(lblGoster[1], 0, 3);
    grid->addWidget(etiket(frmPersonel, QStringLiteral("SSK Statü")), 0, 4);
    grid->addWidget(lblGoster[6], 0, 5);
    grid->addWidget(lblGoster[2], 1, 0, 1, 6);
    grid->addWidget(etiket(frmPersonel, QStringLiteral("Tip")), 2, 0);
    grid->addWidget(cmbTip, 2, 1);
    auto *giris = new QHBoxLayout;
    giris->addWidget(etiket(frmPersonel, QStringLiteral("(Bu Ay içinde işe girdiyse) Giriş Günü")));
    giris->addWidget(spRX[KGirisGunu]);
    giris->addSpacing(8);
    giris->addWidget(etiket(frmPersonel, QStringLiteral("(Bu ay içinde işten ayrıldıysa) Çıkış Günü")));
    giris->addWidget(spRX[KCikisGunu]);
    giris->addStretch();
    grid->addLayout(giris, 3, 0, 1, 6);
    auto *neden = new QHBoxLayout;
    neden->addWidget(etiket(frmPersonel, QStringLiteral("Çıkış Nedeni")));
    neden->addWidget(txtG[14]);
    neden->addWidget(txtAciklama[14], 1);
    grid->addLayout(neden, 4, 0, 1, 6);
    grid->addWidget(Label4, 5, 0, 1, 6);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    grid->setColumnStretch(5, 1);
    // The frame only shows the card; the wage beside it stays editable. Its
    // texts keep their colours so that they stay readable.
    frmPersonel->setEnabled(false);
    // The disabled colours of the three text roles are replaced with the active ones.
    QPalette okunur = frmPersonel->palette();
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        okunur.setColor(QPalette::Disabled, role, okunur.color(QPalette::Active, role));
    frmPersonel->setPalette(okunur);

    Label1[1] = etiket(area, kutuAdi(KUcret));
    Label1[1]->setObjectName(QStringLiteral("Label1_1"));
    QFont kalin = Label1[1]->font();
    kalin.setBold(true);
    Label1[1]->setFont(kalin);
    spRX[KUcret] = sayiKutusu(area, QStringLiteral("spRX_0"), KutuTuru::Tutar, kutuAdi(KUcret));
    Picture1 = new QLabel(area);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    // Fixed in size; the photo is stretched to fill it.
    Picture1->setFixedSize(96, 112);
    Picture1->setFrameShape(QFrame::Box);
    Picture1->setScaledContents(true);

    auto *ucret = new QVBoxLayout;
    ucret->setSpacing(2);
    ucret->addStretch();
    ucret->addWidget(Label1[1]);
    ucret->addWidget(spRX[KUcret]);
    auto *row = new QHBoxLayout(area);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    row->addWidget(frmPersonel, 1);
    row->addLayout(ucret);
    row->addWidget(Picture1);
    return area;
}

QWidget *frm_puantaj::buildMonth()
{
    auto *area = new QWidget(this);
    frmHesap = new QGroupBox(area);
    frmHesap->setObjectName(QStringLiteral("frmHesap"));
    // Makes every box from KOncekiKumMatrah up to KAyKutuSayisi-1. The wage, entry day and exit
    // day boxes are made in buildPerson instead.
    for (int i = KOncekiKumMatrah; i < KAyKutuSayisi; ++i)
        spRX[i] = sayiKutusu(frmHesap, QStringLiteral("spRX_%1").arg(i), kutuTuru(i), kutuAdi(i));
    // Slots 0 to 5 are incomes, 6 to 11 deductions and 15 the missing days' reason. Slot 14 is
    // built in buildPerson, and 12 and 13 have no box.
    for (int i = 0; i < 16; ++i) {
        if (i == 12 || i == 13)
            continue;
        if (i != 14) {
            txtG[i] = kodKutusu(frmHesap, QStringLiteral("txtG_%1").arg(i));
            txtAciklama[i] = aciklamaKutusu(frmHesap, QStringLiteral("txtAciklama_%1").arg(i), 50);
            btnSil[i] = core::makeButton(frmHesap, QStringLiteral("btnSil_%1").arg(i), QStringLiteral("X"));
            btnSil[i]->setFixedSize(18, kSatir);
            btnSil[i]->setToolTip(i < 6 ? QStringLiteral("Geliri Sil")
                                  : i < 12 ? QStringLiteral("Gideri Sil")
                                           : QStringLiteral("Eksik Gün Sil"));
        }
    }

    // Days, hours and their amounts.
    auto *gunler = new QGridLayout;
    gunler->setHorizontalSpacing(1);
    gunler->setVerticalSpacing(2);
    // Each count with its amount.
    const std::array<std::array<int, 2>, 8> satirlar = {{
        {KGun, KGunTutar},
        {KGun + 1, KGunTutar + 1},
        {KGun + 2, KGunTutar + 2},
        {KGun + 3, KGunTutar + 3},
        {KGun + 4, KGunTutar + 4},
        {KEksikSaat, KEksikSaatTutar},
        {KGenelMesaiSaat, KGenelMesaiTutar},
        {KFazlaMesaiSaat, KFazlaMesaiTutar},
    }};
    // Each row has its caption, the count in column 1 and its amount in column 2. The boxes after
    // the loop use the same columns: the bonus is an amount, the missing days a count, and the two
    // cumulative values amounts.
    int r = 0;
    for (const auto &boxes : satirlar) {
        gunler->addWidget(etiket(frmHesap, kutuAdi(boxes[0])), r, 0);
        gunler->addWidget(spRX[boxes[0]], r, 1);
        gunler->addWidget(spRX[boxes[1]], r, 2);
        ++r;
    }
    // The SGK day box stands beside the first day row, in column 3.
    gunler->addWidget(spRX[KSskGunu], 0, 3);
    gunler->addWidget(etiket(frmHesap, kutuAdi(KIkramiye)), r, 0);
    gunler->addWidget(spRX[KIkramiye], r++, 2);
    gunler->addWidget(etiket(frmHesap, kutuAdi(KEksikGun)), r, 0);
    gunler->addWidget(spRX[KEksikGun], r++, 1);
    gunler->addWidget(etiket(frmHesap, kutuAdi(KOncekiKumMatrah)), r, 0);
    gunler->addWidget(spRX[KOncekiKumMatrah], r++, 2);
    gunler->addWidget(etiket(frmHesap, kutuAdi(KOncekiKumVergi)), r, 0);
    gunler->addWidget(spRX[KOncekiKumVergi], r++, 2);
    // The stretch below the last row keeps the rows at the top.
    gunler->setRowStretch(r, 1);

    // Extra incomes and deductions.
    auto *ekler = new QGridLayout;
    ekler->setHorizontalSpacing(2);
    ekler->setVerticalSpacing(2);
    // Makes the bold, centred headings of the income, deduction and missing-day parts.
    auto baslik = [this](const QString &text) {
        QLabel *label = etiket(frmHesap, text);
        label->setAlignment(Qt::AlignCenter);
        QFont f = label->font();
        f.setBold(true);
        label->setFont(f);
        return label;
    };
    ekler->addWidget(baslik(QStringLiteral("GELİRLER")), 0, 0, 1, 6);
    // Each income row holds its code, its description, two flag labels (SGK first, then tax,
    // written by gelirBayraklariYaz into lblEH 2k and 2k+1), its amount and its delete button.
    for (int k = 0; k < 6; ++k) {
        ekler->addWidget(txtG[k], k + 1, 0);
        ekler->addWidget(txtAciklama[k], k + 1, 1);
        for (int j = 0; j < 2; ++j) {
            QLabel *flag = etiket(frmHesap, QString());
            flag->setObjectName(QStringLiteral("lblEH_%1").arg(2 * k + j));
            flag->setFixedWidth(10);
            flag->setAlignment(Qt::AlignCenter);
            lblEH[2 * k + j] = flag;
            ekler->addWidget(flag, k + 1, 2 + j);
        }
        ekler->addWidget(spRX[KEkGelirTutar + k], k + 1, 4);
        ekler->addWidget(btnSil[k], k + 1, 5);
    }
    ekler->addWidget(baslik(QStringLiteral("GİDERLER")), 7, 0, 1, 6);
    // A deduction has no flags, so its description spans the three columns the flags use.
    for (int k = 0; k < 6; ++k) {
        ekler->addWidget(txtG[6 + k], k + 8, 0);
        ekler->addWidget(txtAciklama[6 + k], k + 8, 1, 1, 3);
        ekler->addWidget(spRX[KEkGiderTutar + k], k + 8, 4);
        ekler->addWidget(btnSil[6 + k], k + 8, 5);
    }
    // The missing days' reason under them, as wide as a deduction's.
    ekler->addWidget(baslik(QStringLiteral("Eksik Gün Nedeni")), 14, 0, 1, 6);
    ekler->addWidget(txtG[15], 15, 0);
    ekler->addWidget(txtAciklama[15], 15, 1, 1, 3);
    ekler->addWidget(btnSil[15], 15, 5);
    ekler->setColumnStretch(1, 1);
    ekler->setRowStretch(16, 1);

    // Results with their bases.
    auto *sonuclar = new QGridLayout;
    sonuclar->setHorizontalSpacing(2);
    sonuclar->setVerticalSpacing(2);
    // Eight result rows. Only the first six get a base label, Label1[29] to Label1[34], in the
    // order sonuclariGoster fills them.
    for (int k = 0; k < 8; ++k) {
        QLabel *baslik = etiket(frmHesap, kutuAdi(KSonuc + k));
        baslik->setMinimumWidth(baslik->sizeHint().width());
        sonuclar->addWidget(baslik, k, 0);
        sonuclar->addWidget(spRX[KSonuc + k], k, 1);
        if (k < 6) {
            Label1[29 + k] = etiket(frmHesap, QString());
            Label1[29 + k]->setObjectName(QStringLiteral("Label1_%1").arg(29 + k));
            // Wide enough for a base of six whole digits, brackets included.
            Label1[29 + k]->setFixedWidth(Label1[29 + k]->fontMetrics().horizontalAdvance(bazEtiketi(999999.99)) + 2);
            sonuclar->addWidget(Label1[29 + k], k, 2);
        }
    }
    // The gross's base label would repeat the gross itself, and the base beside the tax rebate is
    // not shown either. Both are still written.
    Label1[29]->setVisible(false);
    Label1[34]->setVisible(false);
    // The net goes in a large bold label across all three columns, below the results.
    lblGoster[5] = new QLabel(frmHesap);
    lblGoster[5]->setObjectName(QStringLiteral("lblGoster_5"));
    QFont net = lblGoster[5]->font();
    net.setPointSize(11);
    net.setBold(true);
    lblGoster[5]->setFont(net);
    sonuclar->addWidget(lblGoster[5], 8, 0, 1, 3);
    sonuclar->setRowStretch(9, 1);

    auto *columns = new QHBoxLayout(frmHesap);
    columns->setContentsMargins(3, 4, 3, 4);
    columns->setSpacing(3);
    columns->addLayout(gunler);
    columns->addLayout(ekler, 1);
    columns->addLayout(sonuclar);

    // A red frame drawn over the month while it is locked. Mouse events pass through it, and the
    // event filter on frmHesap keeps it on the frame as that moves or resizes.
    Shape1 = new QFrame(area);
    Shape1->setObjectName(QStringLiteral("Shape1"));
    Shape1->setStyleSheet(QStringLiteral("QFrame#Shape1 { border: 2px solid red; background: transparent; }"));
    Shape1->setAttribute(Qt::WA_TransparentForMouseEvents);
    Shape1->hide();
    frmHesap->installEventFilter(this);

    auto *layout = new QVBoxLayout(area);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(frmHesap);
    return area;
}

QWidget *frm_puantaj::buildButtons()
{
    auto *area = new QWidget(this);
    // btnIlkMaas is a child of the screen, not of the button row. The empty placeholder keeps its
    // size in the row, and topluDugmesiniYerlestir lays the button over it. Because the button is
    // not inside frmAna, disabling frmAna does not disable it.
    btnPuantaj = core::makeButton(area, QStringLiteral("btnPuantaj"), QStringLiteral("Maaş Hesapla"));
    btnKaydet = core::makeButton(area, QStringLiteral("btnKaydet"), QStringLiteral("Kaydet"));
    XPButton4 = core::makeButton(area, QStringLiteral("XPButton4"), QStringLiteral("Hesap Sil"));
    cmdDuzelt = core::makeButton(area, QStringLiteral("cmdDuzelt"), QStringLiteral("Maaş Düzelt"));
    PuaAktar = core::makeButton(area, QStringLiteral("PuaAktar"), QStringLiteral("Sonraki Ay'a Aktar"));
    btnIlkMaas = core::makeButton(this, QStringLiteral("btnIlkMaas"), QStringLiteral("Toplu Hesaplama"));
    m_topluDugmeYeri = new QWidget(area);
    m_topluDugmeYeri->setFixedSize(btnIlkMaas->sizeHint());
    XPButton2 = core::makeButton(area, QStringLiteral("XPButton2"), QStringLiteral("Çıkış"));
    auto *row = new QHBoxLayout(area);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    for (QPushButton *b : {btnPuantaj, btnKaydet, XPButton4, cmdDuzelt, PuaAktar})
        row->addWidget(b);
    row->addWidget(m_topluDugmeYeri);
    row->addStretch();
    row->addWidget(XPButton2);
    // Watching the row and the placeholder lets eventFilter move the button whenever either one is
    // resized or moved.
    for (QWidget *w : {area, m_topluDugmeYeri})
        w->installEventFilter(this);
    // Puts the floating button in the tab order where its placeholder stands.
    setTabOrder(PuaAktar, btnIlkMaas);
    setTabOrder(btnIlkMaas, XPButton2);
    return area;
}

void frm_puantaj::topluDugmesiniYerlestir()
{
    // The placeholder's top-left corner is mapped into the screen's coordinates, and the button is
    // raised above the widgets it overlaps.
    btnIlkMaas->setGeometry(QRect(m_topluDugmeYeri->mapTo(this, QPoint(0, 0)), m_topluDugmeYeri->size()));
    btnIlkMaas->raise();
}

void frm_puantaj::buildPickList()
{
    // The pick list keeps its x and size. txtG_GotFocus moves it down beside the code group being
    // edited.
    m_kodListesi = new core::KodSecimListesi(this, QStringLiteral("XPButton3"), QStringLiteral("XPButton1"), false);
    XPFrm = m_kodListesi;
    lstBox = m_kodListesi->lstBox;
    XPButton3 = m_kodListesi->sec;
    XPButton1 = m_kodListesi->iptal;
    XPFrm->setGeometry(380, 170, 320, 260);
}

void frm_puantaj::buildBulkFrame()
{
    // Floats at a fixed place and stays hidden until btnIlkMaas is accepted.
    frm_Toplu = new QGroupBox(QStringLiteral("Toplu Puantaj Gün Bilgileri"), this);
    frm_Toplu->setObjectName(QStringLiteral("frm_Toplu"));
    frm_Toplu->setAutoFillBackground(true);
    // The ten panel values in order. Index 8, the bonus, is an amount and the rest are days or
    // hours.
    const std::array<const char *, 10> captions = {"Çalışma Günü", "Hafta Tatili", "Genel Tatil", "Yıllık İzin",
                                                   "Mazeret İzni", "Eksik Saat",   "Mesai (Gnl-Pzr)", "Fazla Mesai",
                                                   "İkramiye",     "Eksik Gün"};
    auto *grid = new QGridLayout;
    grid->setVerticalSpacing(2);
    for (int i = 0; i < 10; ++i) {
        const QString caption = QString::fromUtf8(captions[size_t(i)]);
        sprT[i] = sayiKutusu(frm_Toplu, QStringLiteral("sprT_%1").arg(i), i == 8 ? KutuTuru::Tutar : KutuTuru::GunSaat,
                             caption);
        grid->addWidget(etiket(frm_Toplu, caption), i, 0);
        grid->addWidget(sprT[i], i, 1);
    }
    Option1[0] = new QRadioButton(QStringLiteral("Aktif Kurum Personeline Toplu Hesaplama yap"), frm_Toplu);
    Option1[0]->setObjectName(QStringLiteral("Option1_0"));
    Option1[1] = new QRadioButton(QStringLiteral("Tüm Kurumlara Toplu Hesaplama yap"), frm_Toplu);
    Option1[1]->setObjectName(QStringLiteral("Option1_1"));
    Option1[0]->setChecked(true);
    XPButton6 = core::makeButton(frm_Toplu, QStringLiteral("XPButton6"), QStringLiteral("Maaş Hesapla"));
    XPButton7 = core::makeButton(frm_Toplu, QStringLiteral("XPButton7"), QStringLiteral("İptal"));
    Pbar = new QProgressBar(frm_Toplu);
    Pbar->setObjectName(QStringLiteral("Pbar"));
    Pbar->setRange(0, 100);
    Pbar->setValue(0);
    lblPers = new QLabel(frm_Toplu);
    lblPers->setObjectName(QStringLiteral("lblPers"));
    // The bar and the name are given their values only when drawn: the bar
    // measures its text at each value it takes.
    m_ilerlemeCizimi = std::make_unique<platform::widgets::PacedProgress>(QList<QWidget *>{Pbar, lblPers}, [this] {
        Pbar->setValue(m_ilerleme);
        lblPers->setText(m_ilerlemeAdi);
    });
    // Work tables of the run.
    sprKURUM = new Grid(0, 2, frm_Toplu);
    sprKURUM->setObjectName(QStringLiteral("sprKURUM"));
    sprKURUM->hide();
    sprPersonelX = new Grid(0, 7, frm_Toplu);
    sprPersonelX->setObjectName(QStringLiteral("sprPersonelX"));
    sprPersonelX->hide();

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(XPButton6);
    buttons->addWidget(XPButton7);
    auto *layout = new QVBoxLayout(frm_Toplu);
    layout->addLayout(grid);
    layout->addWidget(Option1[0]);
    layout->addWidget(Option1[1]);
    layout->addWidget(lblPers);
    layout->addWidget(Pbar);
    layout->addLayout(buttons);
    frm_Toplu->setGeometry(300, 60, 400, 440);
    frm_Toplu->hide();
}

void frm_puantaj::bindEvents()
{
    for (int i = 0; i < 4; ++i)
        core::connectAction(ZamanSec[i], &QPushButton::clicked, this, [this, i] { ZamanSec_Click(i); });
    core::connectAction(m_panel, &core::PersonelPaneli::harfTiklandi, this, &frm_puantaj::optF_Click);
    core::connectAction(m_panel, &core::PersonelPaneli::siralamaDegisti, this, &frm_puantaj::XPCheck1_Click);
    // A search records its column and marks the next row load as coming from a search, which the
    // row loader reads.
    core::connectAction(m_panel, &core::PersonelPaneli::arandi, this, [this](int kolon) {
        AramaKolonu = kolon;
        m_aramadan = true;
    });
    core::connectAction(cmdKurumDegistir, &QPushButton::clicked, this, &frm_puantaj::cmdKurumDegistir_Click);
    core::connectAction(XPButton2, &QPushButton::clicked, this, &frm_puantaj::XPButton2_Click);
    // Enter presses these buttons too.
    for (QPushButton *b : {XPButton2, btnKaydet, btnPuantaj})
        b->installEventFilter(this);
    // The first 44 boxes. Each one runs its computation on a key, boxes 5 to 9 also on losing the
    // focus, and any change outside a load marks the month changed and the box pending.
    for (int i = 0; i < 44; ++i) {
        core::installNumericFilter(spRX[i]);
        core::connectAction(spRX[i], &Grid::KeyDown, this, [this, i](int keyCode, int) { spRX_KeyDown(i, keyCode); });
        if (i >= 5 && i <= 9)
            core::connectAction(spRX[i], &Grid::LostFocus, this, [this, i] { spRX_LostFocus(i); });
        core::connectAction(spRX[i], &Grid::Change, this, [this, i] {
            if (Yukleniyor)
                return;
            // A pending box has a value that has not been computed yet. yazilaniAl runs its
            // computation before a save, a calculation or a leave.
            m_ayDegisti = true;
            m_bekleyen.set(size_t(i));
        });
    }
    core::connectAction(btnPuantaj, &QPushButton::clicked, this, &frm_puantaj::btnPuantaj_Click);
    core::connectAction(btnKaydet, &QPushButton::clicked, this, &frm_puantaj::btnKaydet_Click);
    core::connectAction(XPButton4, &QPushButton::clicked, this, &frm_puantaj::XPButton4_Click);
    core::connectAction(cmdDuzelt, &QPushButton::clicked, this, &frm_puantaj::cmdDuzelt_Click);
    core::connectAction(PuaAktar, &QPushButton::clicked, this, &frm_puantaj::PuaAktar_Click);
    // Only slots with a code group are wired. Since Tab passes them by, FocusIn comes only from a
    // click, and it opens the pick list through eventFilter.
    for (int i = 0; i < 16; ++i) {
        if (kodGrubu(i) == KodGrubu::Yok || !txtG[i])
            continue;
        // A click opens the list; Tab and Enter pass the code boxes by.
        txtG[i]->setFocusPolicy(Qt::ClickFocus);
        txtG[i]->installEventFilter(this);
        core::connectAction(btnSil[i], &QPushButton::clicked, this, [this, i] { btnSil_Click(i); });
    }
    core::connectAction(m_kodListesi, &core::KodSecimListesi::secildi, this, &frm_puantaj::XPButton3_Click);
    core::connectAction(m_kodListesi, &core::KodSecimListesi::iptalEdildi, this, &frm_puantaj::XPButton1_Click);
    core::connectAction(btnIlkMaas, &QPushButton::clicked, this, &frm_puantaj::btnIlkMaas_Click);
    for (int i = 0; i < 2; ++i)
        core::connectAction(Option1[i], &QRadioButton::clicked, this, [this, i] { Option1_Click(i); });
    core::connectAction(XPButton6, &QPushButton::clicked, this, &frm_puantaj::XPButton6_Click);
    core::connectAction(XPButton7, &QPushButton::clicked, this, &frm_puantaj::XPButton7_Click);
    // Delete empties a bulk box and Enter moves on like Tab.
    for (Grid *box : sprT) {
        core::connectAction(box, &Grid::KeyDown, box, [box](int keyCode, int) {
            if (keyCode == keys::vbKeyDelete)
                core::SetSprTxt(box, 1, 1, QString());
        });
        core::installEnterAsTab(box);
    }
}

void frm_puantaj::showEvent(QShowEvent *event)
{
    // The load runs on the first show only, because Form_Load sets m_loaded.
    core::RunAction(this, [&] {
        if (!m_loaded)
            Form_Load();
        QWidget::showEvent(event);
    });
}

bool frm_puantaj::eventFilter(QObject *watched, QEvent *event)
{
    // Handles four cases: moving the bulk button, aligning the red frame, opening the pick list
    // when a code box gains the focus, and pressing a watched button on Enter. Only the Enter case
    // consumes the event; a failure inside returns false.
    return core::RunAction(this, false, [&]() -> bool {
        const bool yerDegisti = event->type() == QEvent::Resize || event->type() == QEvent::Move;
        if (yerDegisti && m_topluDugmeYeri && (watched == m_topluDugmeYeri || watched == m_topluDugmeYeri->parent())) {
            topluDugmesiniYerlestir();
        } else if (watched == frmHesap && yerDegisti) {
            Shape1->setGeometry(frmHesap->geometry());
            Shape1->raise();
        } else if (event->type() == QEvent::FocusIn) {
            for (int i = 0; i < 16; ++i)
                if (watched == txtG[i] && kodGrubu(i) != KodGrubu::Yok) {
                    txtG_GotFocus(i);
                    break;
                }
        } else if (event->type() == QEvent::KeyPress) {
            const int code = keys::keyCode(static_cast<QKeyEvent *>(event));
            auto *button = qobject_cast<QPushButton *>(watched);
            // Among the watched objects, only the three buttons connected in bindEvents are push
            // buttons, so Enter clicks just those.
            if (button && code == keys::vbKeyReturn) {
                button->click();
                return true;
            }
        }
        return QWidget::eventFilter(watched, event);
    });
}

void frm_puantaj::Form_Load()
{
    // Set first, so that a second show does not load again.
    m_loaded = true;
    // Keeps the Change signals raised during the fill from marking the month changed.
    Yukleniyor = true;
    lstBox->clear();
    XPFrm->hide();
    // The period starts at today's year and month.
    const QDate bugun = platform::fs::today();
    TXTzaman[0]->setText(sayiMetni(bugun.year()));
    TXTzaman[1]->setText(sayiMetni(bugun.month()));
    SeciliTcNo.clear();
    DonemAyarla();
    cmbTip->clear();
    // Index 0 is left blank, so ucretTipi reads an unset wage type as 0. AYLIK is 1 and GÜNLÜK is
    // 2.
    cmbTip->addItems({QString(), QStringLiteral("AYLIK"), QStringLiteral("GÜNLÜK")});
    PersonelDoldur();
    Yukleniyor = false;
    core::SetDefaultCursor();
}

void frm_puantaj::DonemAyarla()
{
    // A year or month text that is not a number reads as 0 through toInt.
    const Donem donem{TXTzaman[0]->text().toInt(), TXTzaman[1]->text().toInt()};
    lblGoster[4]->setText(donemBasligi(TXTzaman[0]->text(), donem.ay));
    DonemSonu = donem.sonuMetni();
    core::SetBusyCursor();
    // Loads the law parameters in force at the period's last day into the calculation. Trap
    // reports a failure under this title.
    core::Trap(QStringLiteral("KanunParametreleriOKU"), [this] { KanunParametreleriOKU(DonemSonu); });
    core::SetDefaultCursor();
}

void frm_puantaj::PersonelDoldur()
{
    core::SetBusyCursor();
    const Donem donem{TXTzaman[0]->text().toInt(), TXTzaman[1]->text().toInt()};
    m_panel->bosalt();
    core::Trap(QStringLiteral("Personel doldur"), [&] {
        core::ScopedDb db(core::dbPersonel);
        if (!db.isOpen())
            return;
        QVector<QVector<QVariant>> satirlar;
        for (const PersonelSatiri &p : personelListesi(*db, SeciliHarf, XPCheck1->isChecked(), donem))
            satirlar.append({p.Per_Ad, p.Per_Soyad, p.Per_ID, p.Per_Tcno, p.Per_IseIlkGirisTarihi,
                             p.Per_IstenCikisTarihi, p.Per_SonGirisTarihi});
        m_panel->doldur(satirlar);
    });
    core::SetDefaultCursor();

    // With no one listed, the screen is emptied and nothing is loaded.
    if (sprPersonel->MaxRows() == 0) {
        EkranTemizle();
        return;
    }
    // The person remembered by TC no in SeciliTcNo is selected again when the list still holds
    // them; otherwise the first row is.
    int row = 1;
    const QString aranan = SeciliTcNo.trimmed();
    if (!aranan.isEmpty()) {
        for (int r = 1; r <= sprPersonel->MaxRows(); ++r)
            if (core::GetSprTxt(sprPersonel, r, 4, true) == aranan) {
                row = r;
                break;
            }
    }
    satirSec(row);
    PersonelOKU(row);
}

void frm_puantaj::HarfRenklendir(int index) { m_panel->HarfVurgula(index); }

void frm_puantaj::PersonelOKU(int row)
{
    // List rows are counted from 1, so 0 means no row.
    if (row < 1)
        return;
    core::SetBusyCursor();
    Yukleniyor = true;
    EkranTemizle();
    CalcState &st = calcState();
    // The wage values belong to the person shown.
    st.PerUcret = 0;
    st.GunlukUcret = 0;
    st.SaatlikUcret = 0;

    QString tcno;
    QVector<SigmayanDeger> sigmayan;
    bool okundu = core::Trap(QStringLiteral("PersonelOKU"), [&] {
        core::ScopedDb db(core::dbPersonel);
        if (!db.isOpen())
            return;
        tcno = core::GetSprTxt(sprPersonel, row, 4, true);
        // A failure that sigmayaniBul does not take as an overflowing stored value is thrown on to
        // Trap, which reports it.
        try {
            kartYukle(*db, tcno);
        } catch (const platform::Error &e) {
            if (!sigmayaniBul(e, *db, tcno, sigmayan))
                throw;
        }
    });
    if (!sigmayan.isEmpty()) {
        // Nothing is calculated, reopened or carried on a card that did not
        // load: the buttons find no person.
        okundu = false;
        lblGoster[0]->clear();
        // With the TC label empty, every button that needs a person finds none, and the lock keeps
        // the month from being edited.
        ayKilidi(true);
        sigmayaniBildir(QStringLiteral("personel yüklenmedi"), sigmayan);
    }
    // The firm switches, the photo and the month are read only when the card step ended without a
    // failure.
    if (okundu) {
        FirmaBilgileriOku();
        FotoGoster(tcno);
        PuantajOKU();
    }
    // Loading does not count as a change the clerk has to save.
    m_ayDegisti = false;
    core::SetDefaultCursor();
    Yukleniyor = false;
}

bool frm_puantaj::kartYukle(core::Database &db, const QString &tcno)
{
    // With no card for this TC no, the screen stays as EkranTemizle left it and the result is
    // false.
    const core::Recordset rs = personnel::kartAc(db, tcno);
    if (rs.eof())
        return false;
    kartGoster(rs);
    return true;
}

void frm_puantaj::kartGoster(const core::Recordset &rs)
{
    CalcState &st = calcState();
    AyKarti &k = m_kart;
    // Starts from an empty card, so nothing is left over from the person shown before.
    k = AyKarti();
    kartKimligiOku(k, rs);
    lblGoster[0]->setText(k.tcno);
    lblGoster[1]->setText(k.sgkNo);
    lblGoster[2]->setText(k.adSoyad());
    lblGoster[6]->setText(k.statu);
    // A value the screen cannot take ends the load here, the card shown.
    kartHesabiOku(k, rs, TXTzaman[0]->text().toInt(), TXTzaman[1]->text().toInt());
    // Copies the card's values into the shared calculation state.
    kartiUygula(st, k);
    // The wage caption is blue for calculation type "B" and red for any other type.
    yaziRengi(Label1[1], k.hesaplamaTipi == QLatin1String("B") ? QColor(Qt::blue) : QColor(Qt::red));
    cmbTip->setCurrentIndex(k.ucretTipi);

    AyDegerleri d;
    kartKutulari(d, k);
    degerleriYaz(d);
    // The exit reason and its description are shown only when the card has an exit day. The code
    // is read as a number and narrowed by toByte for the lookup.
    if (k.cikisGunu != 0) {
        txtG[14]->setText(k.ayrilisNedeni);
        txtAciklama[14]->setText(
            kodAciklamasi(toByte(core::NumOrZeroValue(k.ayrilisNedeni)), core::kodIstenAyrilma));
    }
}

void frm_puantaj::FirmaBilgileriOku()
{
    core::Trap(QStringLiteral("FirmaBilgileriOku"), [this] {
        CalcState &st = calcState();
        // Kurum.ini's switch as the person's month is calculated here; the
        // save reads it again and compares.
        st.SendikaVergiIndirimi = sendikaVergisiOku();
        // The defaults come from the calculation state. When the firm's database gives its own
        // switches, those replace them and are kept in m_okunanFirma for the save to compare.
        FirmaAnahtarlari firma{st.FirmaIssizlikSigortasi, st.FirmaVergi, st.FirmaDamgaPulu, st.FirmaPrimOranlari};
        {
            core::ScopedDb db(core::dbPersonel);
            if (!db.isOpen())
                return;
            m_okunanFirma = firmaAnahtarlariOku(*db);
            if (m_okunanFirma)
                firma = *m_okunanFirma;
        }
        // Applied together with the card's apprentice and retired flags.
        firmaAnahtarlariniUygula(st, firma, m_kart.cirak, m_kart.emekli);
    });
}

void frm_puantaj::FotoGoster(const QString &tcno)
{
    // The old photo goes first. A missing file, an image that cannot be read or any failure leaves
    // the frame empty without a message.
    Picture1->clear();
    if (tcno.trimmed().isEmpty())
        return;
    core::TrapSilently([&] {
        const QString path = personnel::fotoDosyasi(tcno);
        if (path.isEmpty() || !platform::fs::isFile(path))
            return;
        const QImage image(path);
        if (!image.isNull())
            Picture1->setPixmap(QPixmap::fromImage(image));
    });
}

void frm_puantaj::EkranTemizle()
{
    // Resets every snapshot of what was read, so a save never compares against the person shown
    // before.
    m_kart = AyKarti();
    m_okunanFirma.reset();
    m_okunanOnceki.reset();
    m_okunanAyUcreti.reset();
    m_okunanAy.reset();
    m_oranCevabi = OranCevabi();
    m_bekleyen.reset();
    m_sayilanGunler.reset();
    cmbTip->setCurrentIndex(0);
    Picture1->clear();
    for (int i = 0; i < 16; ++i) {
        if (txtG[i])
            txtG[i]->clear();
        if (txtAciklama[i])
            txtAciklama[i]->clear();
    }
    for (Grid *box : spRX)
        core::SetSprTxt(box, 1, 1, QString());
    for (int i : {0, 1, 2})
        lblGoster[i]->clear();
    netGoster(std::nullopt);
    for (int i = 29; i <= 34; ++i)
        Label1[i]->clear();
    for (int k = 0; k < kEkSlotSayisi; ++k)
        gelirBayraklariYaz(k, QString());
}

void frm_puantaj::gelirBayraklariYaz(int slot, const QString &flags)
{
    // The flag text is "SV": its first character is the SGK flag and its second the tax flag, and
    // "1" means on. For example, "10" turns SGK on and tax off. An empty text turns both off and
    // empties both labels.
    EkGelir &e = GelirBayraklari[size_t(slot)];
    e.sigorta = flags.left(1) == QLatin1String("1");
    e.vergi = flags.mid(1, 1) == QLatin1String("1");
    lblEH[size_t(2 * slot)]->setText(flags.left(1));
    lblEH[size_t(2 * slot + 1)]->setText(flags.mid(1, 1));
}

// Indexes 0 to 3 are the four step buttons. Even indexes step back ("-") and odd ones forward
// ("+").
void frm_puantaj::ZamanSec_Click(int index)
{
    if (index < 0 || index > 3 || !ayiBirak())
        return;
    const Donem donem = donemAdimi(Donem{TXTzaman[0]->text().toInt(), TXTzaman[1]->text().toInt()}, index);
    DonemYonu = index % 2 == 0 ? QStringLiteral("-") : QStringLiteral("+");
    TXTzaman[0]->setText(sayiMetni(donem.yil));
    TXTzaman[1]->setText(sayiMetni(donem.ay));

    SeciliTcNo.clear();
    // The current person is remembered by TC no, so PersonelDoldur selects them again in the new
    // period.
    if (sprPersonel->MaxRows() > 0)
        SeciliTcNo = core::GetSprTxt(sprPersonel, sprPersonel->ActiveRow(), 4);
    DonemAyarla();
    // The refill loads the person it chooses.
    PersonelDoldur();
    core::SetDefaultCursor();
}

void frm_puantaj::optF_Click(int index)
{
    // Letter clicks during a load are ignored.
    if (Yukleniyor || !ayiBirak())
        return;
    SeciliHarf = optF[index]->text();
    HarfRenklendir(index);
    PersonelDoldur();
}

void frm_puantaj::XPCheck1_Click()
{
    // When the clerk cancels, the box is set back with its signals blocked, so the list is not
    // refilled.
    if (!ayiBirak()) {
        const QSignalBlocker sessiz(XPCheck1);
        XPCheck1->setChecked(!XPCheck1->isChecked());
        return;
    }
    PersonelDoldur();
}

void frm_puantaj::cmdKurumDegistir_Click()
{
    if (!ayiBirak())
        return;
    {
        // The institution dialog may change the active institution, so the list is refilled after
        // it closes.
        auto kurumSec = std::make_unique<core::frm_kurumSec>(this);
        kurumSec->Sorma = QStringLiteral("E");
        ui::runModal(kurumSec.get());
    }
    PersonelDoldur();
}

void frm_puantaj::XPButton2_Click()
{
    if (!ayiBirak())
        return;
    core::CloseChildForm();
    close();
}

void frm_puantaj::closeEvent(QCloseEvent *event)
{
    core::RunAction(this, [&] {
        if (!ayiBirak()) {
            event->ignore();
            return;
        }
        QWidget::closeEvent(event);
    });
}

int frm_puantaj::yukluSatir() const
{
    // The shown person is found by the TC label in column 4 of the list. The result is 0 when no
    // one is shown or the person is not listed any more.
    const QString tcno = lblGoster[0]->text().trimmed();
    if (tcno.isEmpty())
        return 0;
    for (int r = 1; r <= sprPersonel->MaxRows(); ++r)
        if (core::GetSprTxt(sprPersonel, r, 4, true).trimmed() == tcno)
            return r;
    return 0;
}

bool frm_puantaj::ayKaydedilmedi() const
{
    // Nothing counts as unsaved during a bulk run, without a person, or while the shown month is
    // stored and locked.
    if (TopluHesap || lblGoster[0]->text().trimmed().isEmpty() || ayKilitli())
        return false;
    // Either a box changed since the load, or a calculation has been made.
    return m_ayDegisti || calcState().PuantajHesaplandi;
}

bool frm_puantaj::ayiBirak()
{
    // Runs first, so a value still in an open editor counts as typed.
    yazilaniAl();
    if (!ayKaydedilmedi())
        return true;
    const QString soru = lblGoster[2]->text() + QStringLiteral(" isimli personele ait ") + lblGoster[4]->text()
        + QStringLiteral(" puantajı kaydedilmemiş.") + kCrLf + QStringLiteral("Şimdi kaydetmek istermisiniz ?");
    const int cevap = ui::MsgBox(soru, ui::vbYesNoCancel | ui::vbQuestion, QStringLiteral("Dikkat"));
    // A "Yes" saves without the save's own confirmation question, and the result of the save
    // decides whether the move goes on.
    if (cevap == ui::vbYes)
        return ayiKaydet(sprPersonel, core::data().AktifKurumNo, false);
    // Cancel, or any answer other than Yes or No, keeps the current month.
    if (cevap != ui::vbNo)
        return false;
    // "No" drops the changes and the calculation, so the move goes on and nothing asks again.
    m_ayDegisti = false;
    m_bekleyen.reset();
    calcState().PuantajHesaplandi = false;
    return true;
}

void frm_puantaj::yazilaniAl()
{
    // Commits every open editor, then runs what is still pending: the amount of each pending hour
    // box, and the deductions' total once if any deduction is pending. std::exchange empties the
    // pending set in the same step.
    for (Grid *box : spRX)
        editoruOnayla(box);
    const std::bitset<KAyKutuSayisi> bekleyen = std::exchange(m_bekleyen, {});
    for (int i : {int(KEksikSaat), int(KGenelMesaiSaat), int(KFazlaMesaiSaat)})
        if (bekleyen.test(size_t(i)))
            SaatTutariHesapla(i);
    for (int k = 0; k < kEkSlotSayisi; ++k)
        if (bekleyen.test(size_t(KEkGiderTutar + k))) {
            OzelKesintiToplami();
            break;
        }
}

// Nine values that decide the SGK day count. m_sayilanGunler holds them as last counted, so
// spRX_LostFocus can tell whether anything changed since.
std::array<double, 9> frm_puantaj::gunKutulari() const
{
    return {kutu(KGun),        kutu(KGun + 1),     kutu(KGun + 2),     kutu(KGun + 3),
            kutu(KGun + 4),    kutu(KGirisGunu),   kutu(KCikisGunu),   kutu(KEksikGun),
            kutu(KUcret)};
}

void frm_puantaj::satirSec(int row) { m_panel->satirSec(row); }


// ---- Entry computations ----

double frm_puantaj::kutu(int index) const { return core::NumOrZeroValue(core::GetSprTxt(spRX[index], 1, 1)); }

int frm_puantaj::ucretTipi() const
{
    // Only AYLIK (1) and GÜNLÜK (2) are valid; any other index reads as 0, meaning not set.
    const int i = cmbTip->currentIndex();
    return i == 1 || i == 2 ? i : 0;
}

int frm_puantaj::ayGunu() const
{
    // The number of days in the month of the period shown.
    return ayinGunSayisi(toInteger(core::NumOrZeroValue(TXTzaman[0]->text())),
                         toInteger(core::NumOrZeroValue(TXTzaman[1]->text())));
}

std::uint8_t frm_puantaj::beklenenGun()
{
    // The expected-day computation may fill boxes, so its values are written back before the count
    // is returned.
    AyDegerleri d = degerleriOku();
    const std::uint8_t gun = payroll::beklenenGun(d, UcretTipi(ucretTipi()), ayGunu());
    degerleriYaz(d);
    return gun;
}

AyDegerleri frm_puantaj::degerleriOku() const
{
    AyDegerleri d;
    // Reads every box, the codes and descriptions of the twelve extra slots and the missing days'
    // reason. The income flags come from GelirBayraklari, not from the labels.
    for (int i = 0; i < KAyKutuSayisi; ++i)
        d.kutu[size_t(i)] = kutu(i);
    for (int k = 0; k < kEkSlotSayisi; ++k) {
        d.gelirKodu[size_t(k)] = kodDegeri(txtG[size_t(k)]);
        EkGelir &e = d.gelirler[size_t(k)];
        e.aciklama = txtAciklama[size_t(k)]->text();
        e.sigorta = GelirBayraklari[size_t(k)].sigorta;
        e.vergi = GelirBayraklari[size_t(k)].vergi;
        d.giderKodu[size_t(k)] = kodDegeri(txtG[size_t(6 + k)]);
        d.giderAciklamalari[size_t(k)] = txtAciklama[size_t(6 + k)]->text();
    }
    d.eksikGunNedeni = kodDegeri(txtG[15]);
    return d;
}

void frm_puantaj::degerleriYaz(const AyDegerleri &d)
{
    // Writes only the boxes that the computation marked in yazilan; every other box keeps its
    // text.
    for (int i = 0; i < KAyKutuSayisi; ++i)
        if (d.yazilan.test(size_t(i)))
            kutuYaz(spRX[size_t(i)], d[i]);
}

void frm_puantaj::spRX_KeyDown(int index, int keyCode)
{
    Grid *box = spRX[size_t(index)];
    // Delete empties the box. Only Enter, Up and Down commit the editor and run the box's
    // computation.
    if (keyCode == keys::vbKeyDelete) {
        kutuBosalt(box);
        return;
    }
    if (keyCode != keys::vbKeyReturn && keyCode != keys::vbKeyUp && keyCode != keys::vbKeyDown)
        return;
    editoruOnayla(box);
    // The guard watches for the screen being closed and deleted while a computation runs, for
    // example through the personnel screen that btnPuantaj_Click can open.
    QPointer<frm_puantaj> self(this);
    // Set while the computation runs, so the LostFocus a message box causes does not compute
    // again.
    m_hesapliyor = true;
    if (index >= KGun && index < KGun + 5) {
        GunTutarlariHesapla();
    } else if (index == KEksikSaat || index == KGenelMesaiSaat || index == KFazlaMesaiSaat) {
        SaatTutariHesapla(index);
    } else if (index >= KEkGiderTutar && index < KEkGiderTutar + kEkSlotSayisi) {
        OzelKesintiToplami();
        // Enter on the last deduction box goes on to calculate the month.
        if (index == KEkGiderTutar + kEkSlotSayisi - 1)
            btnPuantaj_Click();
    } else if (index == KEksikGun) {
        SskGunuBul();
    }
    if (!self)
        return;
    // The box's value has been computed, so it is no longer pending for yazilaniAl.
    m_bekleyen.reset(size_t(index));
    // A refused calculation has put the focus where the clerk goes on.
    QWidget *odak = QApplication::focusWidget();
    // Moves on like Tab only while the focus is still on the box or its editor.
    if (!odak || odak == box || box->isAncestorOf(odak))
        core::EnterAsTab(keyCode, box);
    m_hesapliyor = false;
}

void frm_puantaj::spRX_LostFocus(int index)
{
    Q_UNUSED(index)
    // A key's computation has run already; a message box takes the focus.
    if (m_hesapliyor || !isVisible())
        return;
    // The focus has gone to a message box or another window: the box is
    // not left. Days counted as they stand are not counted (and refused)
    // again.
    const QWidget *odak = QApplication::focusWidget();
    // Nothing is counted when the focus left for another window, or when the day values are the
    // same as at the last count.
    if ((odak && odak->window() != window()) || m_sayilanGunler == gunKutulari())
        return;
    m_hesapliyor = true;
    GunTutarlariHesapla();
    m_hesapliyor = false;
}

void frm_puantaj::OzelKesintiToplami()
{
    AyDegerleri d = degerleriOku();
    ozelKesintiToplami(d);
    degerleriYaz(d);
}

void frm_puantaj::GunlukUcretHesapla() { gunlukUcretHesapla(calcState(), degerleriOku(), UcretTipi(ucretTipi())); }

void frm_puantaj::SaatTutariHesapla(int index)
{
    AyDegerleri d = degerleriOku();
    // No result means there are no hours. The values written then clear the amount along with
    // them.
    const std::optional<SaatTutari> t = saatTutariHesapla(calcState(), d, UcretTipi(ucretTipi()), index);
    // No hours: the amount goes with them.
    if (!t) {
        degerleriYaz(d);
        return;
    }
    // During a bulk run these messages are not shown.
    if (t->durum == SaatTutari::CalismaSaatiYok) {
        if (!TopluHesap)
            ui::MsgBox(calismaSaatiYokMesaji(), ui::vbCritical);
    } else if (t->oranSifir && !TopluHesap) {
        ui::MsgBox(oranSifirMesaji(index), ui::vbCritical, QStringLiteral("Dikkat"));
    }
    degerleriYaz(d);
}

void frm_puantaj::sayimMesaji(const SskSayimi &sayim)
{
    if (!TopluHesap)
        ui::MsgBox(sskSayimMesaji(sayim), ui::vbCritical, QStringLiteral("Dikkat!!!"));
}

bool frm_puantaj::okunabilir(const AyDegerleri &d)
{
    const QVector<SigmayanDeger> sigmayan = sigmayanDegerler(d);
    if (sigmayan.isEmpty())
        return true;
    // Counted as they stand: leaving the box does not ask again.
    m_sayilanGunler = gunKutulari();
    SskGunTamam = false;
    if (!TopluHesap)
        sigmayaniBildir(QStringLiteral("hesaplama yapılmadı"), sigmayan);
    return false;
}

frm_puantaj::SayimSonucu frm_puantaj::SskGunuBul()
{
    if (!okunabilir(degerleriOku()))
        return SayimSonucu::Reddedildi;
    // Stays Hata when Trap caught a failure. The result is Reddedildi when a value does not fit or
    // the count is not suitable, and Uygun otherwise.
    SayimSonucu sonuc = SayimSonucu::Hata;
    core::Trap(QStringLiteral("SSK Gunu BUl"), [&] {
        AyDegerleri d = degerleriOku();
        const SskSayimi sayim = sskGunuBul(d, UcretTipi(ucretTipi()), ayGunu());
        degerleriYaz(d);
        m_sayilanGunler = gunKutulari();
        if (!sayim.uygun) {
            sayimMesaji(sayim);
            SskGunTamam = false;
            sonuc = SayimSonucu::Reddedildi;
            return;
        }
        sonuc = SayimSonucu::Uygun;
    });
    return sonuc;
}

frm_puantaj::SayimSonucu frm_puantaj::GunTutarlariHesapla()
{
    // The daily wage is computed first, because the SGK count and the day amounts read it from the
    // calculation state. The day amounts are written even when the count is refused.
    GunlukUcretHesapla();
    const SayimSonucu sayim = SskGunuBul();
    AyDegerleri d = degerleriOku();
    gunTutarlariniYaz(calcState(), d, UcretTipi(ucretTipi()));
    degerleriYaz(d);
    return sayim;
}

AdimCalistirici frm_puantaj::adimTuzagi()
{
    // Gives each step of the month's calculation its own Trap title, matching the titles
    // SskGunuBul and SskGunUygun use on their own.
    return [](AyAdimi adim, const std::function<void()> &govde) {
        return core::Trap(adim == AyAdimi::GunSayimi ? QStringLiteral("SSK Gunu BUl") : QStringLiteral("SSK Gun Uygun"),
                          govde);
    };
}

void frm_puantaj::kontrolSonucu(const GunKontrolu &k)
{
    if (k.sonuc == GunKontrolu::SayimReddi)
        sayimMesaji(k.sayim);
    else if (k.sonuc == GunKontrolu::Uyusmuyor && !TopluHesap)
        ui::MsgBox(sskUygunMesaji(k.sskGunu, k.beklenen), ui::vbCritical, QStringLiteral("DİKKAT"));
    SskGunTamam = k.uygun();
}

bool frm_puantaj::SskGunUygun()
{
    AyDegerleri d = degerleriOku();
    if (!okunabilir(d))
        return false;
    GunKontrolu k;
    core::Trap(QStringLiteral("SSK Gun Uygun"), [&] {
        // When Trap catches a failure, k stays default-constructed and kontrolSonucu applies that.
        k = sskGunKontrolu(calcState(), d, UcretTipi(ucretTipi()), hesapYili(), hesapAyi(), adimTuzagi());
    });
    degerleriYaz(d);
    m_sayilanGunler = gunKutulari();
    kontrolSonucu(k);
    return k.uygun();
}

// ---- The month's calculation ----

void frm_puantaj::sonuclariGoster()
{
    const HesapSonuc &r = calcState().sonuc;
    // Only the first seven results are written here. The deductions' total comes from
    // OzelKesintiToplami. "F" is the format passed to the box.
    const std::array<double, 7> sonuclar = {r.MthBrut,         r.PuaSigorta,       r.PuaIssizlikIsci, r.PuaVergi,
                                            r.PuaDamgaVergisi, r.PuaVergiIndirimi, r.PuaAgi};
    for (int i = 0; i < 7; ++i)
        core::SetSprTxt(spRX[size_t(KSonuc + i)], 1, 1, sonuclar[size_t(i)], true, QStringLiteral("F"));
    // The bases are shown in brackets beside the first six results, as bazEtiketi formats them.
    const std::array<double, 6> bazlar = {r.MthBrut,  r.MthSigorta,      r.MthIssizlikIsci,
                                          r.MthVergi, r.MthDamgaVergisi, r.MthVergiIndirimi};
    for (int i = 0; i < 6; ++i)
        Label1[size_t(29 + i)]->setText(bazEtiketi(bazlar[size_t(i)]));
    netGoster(r.PuaNetUcret);
}

void frm_puantaj::sonuclariTemizle()
{
    // A refused calculation leaves no earlier result to be read as its own.
    ClearHesapSonuc();
    for (int i = KSonuc; i < KSonuc + 7; ++i)
        core::SetSprTxt(spRX[size_t(i)], 1, 1, QString());
    for (int i = 29; i <= 34; ++i)
        Label1[size_t(i)]->clear();
    netGoster(std::nullopt);
}

void frm_puantaj::netGoster(std::optional<double> net)
{
    // AyNeti is 0 when no net is shown; PuaAktar reads it to decide whether the month was
    // calculated.
    AyNeti = net.value_or(0);
    if (net)
        lblGoster[5]->setText(netEtiketi(*net));
    else
        lblGoster[5]->clear();
}

int frm_puantaj::hesapYili() const { return toInteger(core::NumOrZeroValue(TXTzaman[0]->text())); }

int frm_puantaj::hesapAyi() const { return toInteger(core::NumOrZeroValue(TXTzaman[1]->text())); }

void frm_puantaj::MaasHesapla() { ayiHesaplaGoster(); }

bool frm_puantaj::hesaplanabilir()
{
    // An amount counts only with its code.
    if (const QStringList kodsuz = kodsuzTutarlar(degerleriOku()); !kodsuz.isEmpty()) {
        sonuclariTemizle();
        if (!TopluHesap)
            ui::MsgBox(kodsuzTutarMesaji(kodsuz), ui::vbCritical, QStringLiteral("Dikkat"));
        return false;
    }
    if (!okunabilir(degerleriOku())) {
        sonuclariTemizle();
        return false;
    }
    return true;
}

bool frm_puantaj::hesapOranlari(std::optional<StatuVeOranlar> &oranlar)
{
    oranlar.reset();
    // With no stored month there are no kept rates to compare, so today's rates are used.
    if (!m_okunanAy)
        return true;
    const OranKarsilastirmasi c = oranlariKarsilastir(calcState(), *m_okunanAy, lblGoster[2]->text().trimmed());
    if (!c.farkli())
        return true;
    // An earlier answer is reused when it covers this comparison. Otherwise the clerk is asked,
    // and a cancel stops the calculation.
    if (!m_oranCevabi.karsilar(c)) {
        core::SetDefaultCursor();
        const std::optional<OranSecimi> secim = oranSor({c});
        if (!secim)
            return false;
        m_oranCevabi = OranCevabi::tekAy(*secim, c);
    }
    oranlar = m_oranCevabi.hesapOranlari(c);
    return true;
}

void frm_puantaj::statuGoster(const std::optional<core::SgkStatu> &ayin)
{
    lblGoster[6]->setText(ayin ? personnel::sskStatuEtiketi(core::sgkStatuMetni(*ayin)) : m_kart.statu);
}

bool frm_puantaj::ayiHesaplaGoster()
{
    if (!hesaplanabilir())
        return false;
    // A stored month is shown as it will be stored: at the rates chosen.
    std::optional<StatuVeOranlar> oranlar;
    if (!hesapOranlari(oranlar))
        return false;
    // The status shown matches the rates the month is calculated with, or the card's status when
    // no rates were chosen.
    statuGoster(oranlar ? std::optional(oranlar->statu) : std::nullopt);
    bool tamam = false;
    core::Trap(QStringLiteral("MaasHesapla"), [&] {
        CalcState &st = calcState();
        // Nothing of an earlier month or calculation goes into this one.
        payroll::ClearHesapSonuc(st);
        AyDegerleri d = degerleriOku();
        AyHesabi h;
        try {
            oranlarla(st, oranlar, [&] {
                h = ayiHesaplaYaDaReddet(st, d, UcretTipi(ucretTipi()), hesapYili(), hesapAyi(), adimTuzagi());
            });
        } catch (...) {
            degerleriYaz(d);
            throw;
        }
        tamam = hesabiGoster(d, h);
    });
    return tamam;
}

bool frm_puantaj::hesabiGoster(const AyDegerleri &d, const AyHesabi &h)
{
    // Writes the boxes and records the days as counted before the check is applied. The result is
    // true only when the check passed, a result was found and no ceiling message came. Saving
    // stays disabled while there is a ceiling message.
    degerleriYaz(d);
    m_sayilanGunler = gunKutulari();
    kontrolSonucu(h.kontrol);
    if (h.hesaplandi) {
        sonuclariGoster();
    } else {
        sonuclariTemizle();
        // Values refused as the days are; or no gross for the net (or no
        // SGK day to pay).
        if (h.reddi) {
            if (!TopluHesap)
                ui::MsgBox(*h.reddi, ui::vbCritical, QStringLiteral("DİKKAT"));
        } else if (h.kontrol.uygun() && !TopluHesap) {
            ui::MsgBox(brutBulunamadiMesaji(), ui::vbCritical, QStringLiteral("DİKKAT"));
        }
    }
    if (h.tavanMesaji)
        ui::MsgBox(*h.tavanMesaji, ui::vbCritical, QStringLiteral("DİKKAT"));
    btnKaydet->setEnabled(!h.tavanMesaji);
    return h.kontrol.uygun() && h.hesaplandi && !h.tavanMesaji;
}

void frm_puantaj::btnPuantaj_Click()
{
    yazilaniAl();
    // Cleared first, so a click refused below leaves no earlier calculation counted as done.
    calcState().PuantajHesaplandi = false;
    if (lblGoster[0]->text().trimmed().isEmpty())
        return;
    // With no wage type set, the only way on is the personnel screen, which the clerk may open
    // from here.
    if (ucretTipi() == 0) {
        const int cevap = ui::MsgBox(
            QStringLiteral("Personelin Ücret tipi belirlenmemiş. Lütfen işlemi sonlandırarak personel tablosundan "
                           "Ücret tipini AYLIKyada GÜNLÜK olarak düzenleyiniz.") +
                kCrLf + QStringLiteral("PERSONEL EKRANINA GERİ DÖNMEK İSTERMİSİNİZ ?"),
            ui::vbYesNo | ui::vbQuestion | ui::vbDefaultButton2, QStringLiteral("DİKKAT"));
        if (cevap == ui::vbYes)
            personelEkraninaGonder();
        return;
    }
    // A refused SGK check clears the results and puts the clerk back on the first day box.
    if (!SskGunUygun()) {
        sonuclariTemizle();
        spRX[KGun]->setFocus();
        spRX[KGun]->SetActiveCell(1, 1);
        return;
    }
    // Makes sure the messages of a single calculation are shown.
    TopluHesap = false;
    MaasHesapla();
}

// ---- The month's row ----

namespace {

// A code of 0 shows as an empty box.
void kodYaz(QLineEdit *box, int code) { box->setText(code == 0 ? QString() : QString::number(code)); }

// Builds the text gelirBayraklariYaz reads. For example, sigorta on and vergi off gives "10".
QString bayrakMetni(const EkGelir &e) { return QString::number(int(e.sigorta)) + QString::number(int(e.vergi)); }

// The SGK and tax flags of an income code as the month's calculation reads
// them; "00" after a failure, which has its own error box.
QString gelirBayraklari(int code)
{
    QString flags = QStringLiteral("00");
    core::Trap(QStringLiteral("SigortaVergiGetir"), [&] {
        // toByte runs before anything else, so a code it refuses ends the lookup inside Trap and
        // leaves "00". A code of 0 has no flags.
        toByte(code);
        if (code == 0)
            return;
        // The constants database is opened anew for each lookup.
        core::Database sabit = core::openDatabase(core::dbSabit);
        if (!sabit.isOpen())
            return;
        KodOnbellegi kodlar(sabit);
        flags = bayrakMetni(gelirKoduOku(kodlar, code));
    });
    return flags;
}

const QString kPersonelSecimi = QStringLiteral("Personel seçimi yapmanız gerekmektedir...");

} // namespace

int frm_puantaj::donemYili() const { return int(core::Val(TXTzaman[0]->text())); }

int frm_puantaj::donemAyi() const { return int(core::Val(TXTzaman[1]->text())); }

// The lock disables the month frame and shows the red frame over it, aligned to the frame's
// current place.
void frm_puantaj::ayKilidi(bool kilitli)
{
    frmHesap->setEnabled(!kilitli);
    if (kilitli) {
        Shape1->setGeometry(frmHesap->geometry());
        Shape1->show();
        Shape1->raise();
    } else {
        Shape1->hide();
    }
}

// The lock's state is the red frame's visibility: a month is locked exactly while Shape1 is shown.
bool frm_puantaj::ayKilitli() const { return !Shape1->isHidden(); }

void frm_puantaj::ClearHesapSonuc() { payroll::ClearHesapSonuc(calcState()); }

void frm_puantaj::btnKaydet_Click() { PuantajKaydet(sprPersonel, core::data().AktifKurumNo); }

void frm_puantaj::PuantajKaydet(Grid *grid, int kurumNo) { ayiKaydet(grid, kurumNo, true); }

// The checks run in order: a person is shown, the month is not locked, the user may write, the
// typed values are taken, the SGK days pass, a TC is listed, the month was calculated and is still
// calculable, and, when onaySor is set, the clerk confirms.
bool frm_puantaj::ayiKaydet(Grid *grid, int kurumNo, bool onaySor)
{
    if (lblGoster[0]->text().trimmed().isEmpty())
        return false;
    // A stored month is saved again only after "Maaş Düzelt".
    if (ayKilitli())
        return false;
    if (!core::CheckYazmaHakki())
        return false;
    // The TC no comes from the active row of the grid passed in, not from the label.
    const QString tcno = core::GetSprTxt(grid, grid->ActiveRow(), 4, true).trimmed();
    CalcState &st = calcState();
    yazilaniAl();
    if (!SskGunUygun()) {
        spRX[KGun]->setFocus();
        spRX[KGun]->SetActiveCell(1, 1);
        return false;
    }
    if (tcno.isEmpty()) {
        ui::MsgBox(kPersonelSecimi, ui::vbCritical, QStringLiteral("Dikkat"));
        return false;
    }
    if (!st.PuantajHesaplandi) {
        ui::MsgBox(QStringLiteral("Puantaj hesabı yapılmamış."), ui::vbCritical, QStringLiteral("Dikkat"));
        return false;
    }
    // What no calculation takes is refused before the question; the save
    // calculates the boxes as they are now, whatever changed since "Maaş
    // Hesapla".
    if (!hesaplanabilir())
        return false;
    const QString soru = lblGoster[2]->text() + QStringLiteral(" isimli personele ait ") + lblGoster[4]->text()
        + QStringLiteral(" puantajı kayıt edilecektir.") + kCrLf + kCrLf
        + QStringLiteral("İşleme devam etmek istiyor musunuz ?");
    if (onaySor && ui::MsgBox(soru, ui::vbYesNo | ui::vbQuestion, QStringLiteral("Dikkat")) != ui::vbYes)
        return false;

    core::SetBusyCursor();
    bool yazildi = false;
    // The month as this screen read it, and as it calculated it.
    std::optional<AyIzi> okunan;
    // Bundles everything the save recalculates and compares: the values, the state, the wage type,
    // the month's key, the name, the SSK no, the snapshots read at load and the rate answer.
    EkrandakiAy ekran{degerleriOku(),
                      st,
                      UcretTipi(ucretTipi()),
                      AyAnahtari{tcno, donemYili(), donemAyi()},
                      lblGoster[2]->text().trimmed(),
                      lblGoster[1]->text().trimmed(),
                      okunanDayanaklar(),
                      m_oranCevabi};
    // The trace taken when the month was opened, and only when it was opened for this same person
    // and period.
    okunan = acilanIz(ekran.anahtar);
    // Repeats while the store asks for something. A change made elsewhere that the clerk chooses
    // to overwrite retries against the current trace, and a rate question retries with the answer.
    // A new calculation, a refusal or a cancel ends the save with false.
    for (bool tekrar = true; tekrar;) {
        tekrar = false;
        std::optional<AyKaydi> k;
        core::Trap(QStringLiteral("PuantajKaydet"), [&] {
            core::ScopedDb db(core::dbPersonel, kurumNo);
            if (db.isOpen())
                k = ayiHesaplayipYaz(*db, ekran, okunan);
        });
        // Empty when the database did not open or Trap caught a failure.
        if (!k)
            break;
        if (k->durum == AyKaydi::Yazildi) {
            yazildi = true;
        } else if (k->durum == AyKaydi::AyDegisti) {
            if (!baskaYerdeDegisti(Islem::Kayit)) {
                core::SetDefaultCursor();
                return false;
            }
            okunan = k->simdiki;
            tekrar = true;
        } else if (k->durum == AyKaydi::HesapDegisti) {
            core::SetDefaultCursor();
            yeniHesabiGoster(*k);
            return false;
        } else if (k->durum == AyKaydi::OranSorusu) {
            // No answer yet, or not for the rates stored now: asked here,
            // then stored at the rates chosen.
            core::SetDefaultCursor();
            m_okunanAy = k->dayanaklar.kayitliAy;
            const std::optional<OranSecimi> secim = oranSor({*k->oranlar});
            if (!secim)
                return false;
            m_oranCevabi = ekran.oranCevabi = OranCevabi::tekAy(*secim, *k->oranlar);
            core::SetBusyCursor();
            tekrar = true;
        } else {
            // Not calculated: the figures and the reason, nothing stored.
            core::SetDefaultCursor();
            if (k->hesap) {
                calcState() = k->hesap->st;
                statuGoster(k->hesap->ayin ? std::optional(k->hesap->ayin->statu) : std::nullopt);
                hesabiGoster(k->hesap->d, k->hesap->h);
            }
            return false;
        }
    }
    core::SetDefaultCursor();
    if (!yazildi)
        return false;
    // The results saved belong to this month alone.
    st.PuantajHesaplandi = false;
    // Loads the person again, so the screen shows the month as stored, and locked.
    PersonelOKU(sprPersonel->ActiveRow());
    ClearHesapSonuc();
    return true;
}

AyinDayanaklari frm_puantaj::okunanDayanaklar() const
{
    AyinDayanaklari g;
    // The card is passed on only when one was loaded.
    if (!m_kart.tcno.isEmpty())
        g.kart = m_kart;
    g.firma = m_okunanFirma;
    g.onceki = m_okunanOnceki;
    g.ayUcreti = m_okunanAyUcreti;
    return g;
}

void frm_puantaj::yeniHesabiGoster(const AyKaydi &k)
{
    if (!k.hesap)
        return;
    const TazeHesap &t = *k.hesap;
    // Loads are flagged while the boxes are written and the old flag is restored after.
    // m_ayDegisti is then set on purpose, so leaving still asks to save.
    const bool yukleniyor = std::exchange(Yukleniyor, true);
    calcState() = t.st;
    if (k.dayanaklar.kart) {
        m_kart = *k.dayanaklar.kart;
        yaziRengi(Label1[1], m_kart.hesaplamaTipi == QLatin1String("B") ? QColor(Qt::blue) : QColor(Qt::red));
        cmbTip->setCurrentIndex(m_kart.ucretTipi);
    }
    statuGoster(t.ayin ? std::optional(t.ayin->statu) : std::nullopt);
    m_okunanFirma = k.dayanaklar.firma;
    m_okunanOnceki = k.dayanaklar.onceki;
    m_okunanAy = k.dayanaklar.kayitliAy;
    // Own rates chosen for rates the month no longer keeps: asked anew.
    if (k.oranDegisti)
        m_oranCevabi = OranCevabi();
    m_okunanAyUcreti = k.dayanaklar.ayUcreti;
    AyDegerleri d = t.d;
    // Every box is written except the seven results, which sonuclariGoster or sonuclariTemizle
    // handle below.
    d.yazilan.set();
    for (int i = KSonuc; i < KSonuc + 7; ++i)
        d.yazilan.reset(size_t(i));
    degerleriYaz(d);
    // The codes' descriptions and flags as stored now.
    for (int k = 0; k < kEkSlotSayisi; ++k) {
        if (d.gelirKodu[size_t(k)] != 0) {
            const EkGelir &e = d.gelirler[size_t(k)];
            txtAciklama[size_t(k)]->setText(e.aciklama);
            gelirBayraklariYaz(k, bayrakMetni(e));
        }
        if (d.giderKodu[size_t(k)] != 0)
            txtAciklama[size_t(6 + k)]->setText(d.giderAciklamalari[size_t(k)]);
    }
    m_bekleyen.reset();
    m_sayilanGunler = gunKutulari();
    if (t.h.hesaplandi)
        sonuclariGoster();
    else
        sonuclariTemizle();
    calcState().PuantajHesaplandi = t.h.hesaplandi;
    m_ayDegisti = true;
    Yukleniyor = yukleniyor;
    btnKaydet->setEnabled(!t.h.tavanMesaji);

    // The change message comes first, then the day check, then the refusal or missing-gross
    // message, then the ceiling message.
    ui::MsgBox(hesapDegistiMesaji(k), ui::vbExclamation, QStringLiteral("DİKKAT"));
    kontrolSonucu(t.h.kontrol);
    if (t.h.reddi)
        ui::MsgBox(*t.h.reddi, ui::vbCritical, QStringLiteral("DİKKAT"));
    else if (t.h.kontrol.uygun() && !t.h.hesaplandi)
        ui::MsgBox(brutBulunamadiMesaji(), ui::vbCritical, QStringLiteral("DİKKAT"));
    if (t.h.tavanMesaji)
        ui::MsgBox(*t.h.tavanMesaji, ui::vbCritical, QStringLiteral("DİKKAT"));
}

QString frm_puantaj::kodAciklamasi(int code, int kind) { return core::ParametreAciklamasiOku(toByte(code), kind); }

QString frm_puantaj::gelirKoduBayraklari(int code) { return gelirBayraklari(code); }

void frm_puantaj::PuantajOKU()
{
    CalcState &st = calcState();
    // An earlier result is never taken for this month's.
    ClearHesapSonuc();
    st.PuantajHesaplandi = false;
    const QString tcno = core::GetSprTxt(sprPersonel, sprPersonel->ActiveRow(), 4, true).trimmed();
    // With no TC in the active row, the month is unlocked and the clerk is asked to choose a
    // person.
    if (tcno.isEmpty()) {
        ayKilidi(false);
        ui::MsgBox(kPersonelSecimi, ui::vbCritical, QStringLiteral("Dikkat"));
        return;
    }
    core::SetBusyCursor();
    QVector<SigmayanDeger> sigmayan;
    core::Trap(QStringLiteral("PuantajOKU"), [&] {
        core::ScopedDb db(core::dbPersonel);
        if (!db.isOpen())
            return;
        try {
            ayYukle(*db, tcno);
        } catch (const platform::Error &e) {
            if (!sigmayaniBul(e, *db, tcno, sigmayan))
                throw;
        }
    });
    // The month stays locked: "Maaş Düzelt" calculates it anew.
    if (!sigmayan.isEmpty())
        sigmayaniBildir(QStringLiteral("ayın puantajı gösterilmedi"), sigmayan);
    // A stored month shows its deductions' total as its calculation took
    // it, below 0 included, so that its boxes add up to its net.
    if (ayKilitli())
        kutuYaz(spRX[KKesintiToplami], kesintiToplami(degerleriOku().giderTutarlari()));
    else
        OzelKesintiToplami();
    core::SetDefaultCursor();
}

bool frm_puantaj::sigmayaniBul(const platform::Error &e, core::Database &db, const QString &tcno,
                              QVector<SigmayanDeger> &sigmayan)
{
    // Only an overflow is looked into. The stored month's values that do not fit are listed, and
    // the error counts as handled only when at least one was found.
    if (e.number() != platform::ErrOverflow)
        return false;
    sigmayan = sigmayanDegerler(db, tcno, donemYili(), donemAyi(), SigmayanOkuma::Ay);
    return !sigmayan.isEmpty();
}

void frm_puantaj::sigmayaniBildir(const QString &yapilmayan, const QVector<SigmayanDeger> &sigmayan)
{
    core::SetDefaultCursor();
    ui::MsgBox(sigmayanDegerMesaji(yapilmayan, sigmayan), ui::vbCritical, QStringLiteral("DİKKAT"));
}

std::optional<AyIzi> frm_puantaj::acilanIz(const AyAnahtari &key) const
{
    // Any difference in TC, year or month gives no trace, so the operation has nothing to compare
    // against.
    if (!m_acilanAy || m_acilanAy->anahtar.tcno != key.tcno || m_acilanAy->anahtar.yil != key.yil
        || m_acilanAy->anahtar.ay != key.ay)
        return std::nullopt;
    return m_acilanAy->iz;
}

bool frm_puantaj::baskaYerdeDegisti(Islem islem)
{
    core::SetDefaultCursor();
    QString mesaj;
    if (islem == Islem::Aktarim)
        mesaj = QStringLiteral("Bu ay, önceki ay veya bir sonraki ay, siz açtıktan sonra başka bir yerde değiştirildi "
                               "veya silindi.")
            + kCrLf + kCrLf + QStringLiteral("Evet: Kayıtlı ay yeniden yüklenir, aktarım yapılmaz.") + kCrLf
            + QStringLiteral("Hayır: Kayıtlı ay yine de aktarılır, sonraki ayın kaydının yerine yazılır.");
    else if (islem == Islem::Silme)
        mesaj = QStringLiteral("Bu ay, siz açtıktan sonra başka bir yerde değiştirildi, kaydedildi veya silindi.")
            + kCrLf + kCrLf + QStringLiteral("Evet: Kayıtlı ay yeniden yüklenir, silinmez.") + kCrLf
            + QStringLiteral("Hayır: Kayıtlı ay yine de silinir.");
    else
        mesaj = QStringLiteral("Bu ay, siz açtıktan sonra başka bir yerde değiştirildi veya silindi.") + kCrLf + kCrLf
            + QStringLiteral("Evet: Kayıtlı ay yeniden yüklenir, sizin girdikleriniz bırakılır.") + kCrLf
            + QStringLiteral("Hayır: Sizin hesabınız kayıtlı ayın üzerine yazılır.");
    // "Yes", the default, reloads the person and gives up the operation. Only "No" returns true
    // and goes on over the change.
    if (ui::MsgBox(mesaj, ui::vbYesNo | ui::vbExclamation | ui::vbDefaultButton1, QStringLiteral("DİKKAT"))
        != ui::vbNo) {
        PersonelOKU(sprPersonel->ActiveRow());
        return false;
    }
    core::SetBusyCursor();
    return true;
}

void frm_puantaj::ayYukle(core::Database &db, const QString &tcno)
{
    const AyAnahtari key{tcno, donemYili(), donemAyi()};
    // Read first: a save later finds whatever changed after it.
    m_acilanAy = AcilanAy{key, ayIzi(db, key), oncekiAyIzi(db, key)};
    const std::optional<Kumulatif> onceki = oncekiKumulatif(db, key);
    m_okunanOnceki = onceki;
    const core::Recordset rs = ayKaydi(db, key);
    // No stored row gives no month; the screen then stays open for a new calculation.
    const std::optional<PuantajSatiri> ay = rs.eof() ? std::nullopt : std::optional<PuantajSatiri>(satirOku(rs));
    m_okunanAyUcreti = ay ? ay->ucret : std::nullopt;
    m_okunanAy = ay;
    // Each month opened asks its own rate question.
    m_oranCevabi = OranCevabi();
    ayGoster(onceki, ay);
}

void frm_puantaj::ayGoster(const std::optional<Kumulatif> &onceki, const std::optional<PuantajSatiri> &ay)
{
    CalcState &st = calcState();
    kutuYaz(spRX[KOncekiKumMatrah], onceki ? onceki->kumVergiMatrahi : 0);
    kutuYaz(spRX[KOncekiKumVergi], onceki ? onceki->kumVergi : 0);
    // With no stored month, the card's status is shown, the month is unlocked and the previous
    // month's cumulative values stay in their boxes.
    if (!ay) {
        statuGoster(std::nullopt);
        ayKilidi(false);
        return;
    }
    // Locked before anything is shown: a failure below leaves it locked.
    ayKilidi(true);
    const PuantajSatiri &s = *ay;
    statuGoster(kayitliStatu(s));
    // The wage the month was calculated with; a month stored before it was
    // kept shows the card's.
    if (s.ucret)
        kutuYaz(spRX[KUcret], *s.ucret);
    // kGunKutulari maps each stored day column to its box.
    for (int i = 0; i < kGunKolonSayisi; ++i)
        kutuYaz(spRX[size_t(kGunKutulari[size_t(i)])], s.gunler[size_t(i)]);
    // Codes are bytes: a stored code above 255 fails the load here.
    kodYaz(txtG[15], s.eksikGunNedeni);
    txtAciklama[15]->setText(kodAciklamasi(toByte(s.eksikGunNedeni), core::kodEksikGun));
    for (int i = 0; i < kEkSlotSayisi; ++i) {
        kodYaz(txtG[size_t(i)], s.ekGelir[size_t(i)]);
        kutuYaz(spRX[size_t(KEkGelirTutar + i)], s.ekGelirTutar[size_t(i)]);
        txtAciklama[size_t(i)]->setText(
            kodAciklamasi(toByte(s.ekGelir[size_t(i)]), core::kodGelir));
        gelirBayraklariYaz(i, gelirKoduBayraklari(s.ekGelir[size_t(i)]));
        kodYaz(txtG[size_t(6 + i)], s.ekGider[size_t(i)]);
        kutuYaz(spRX[size_t(KEkGiderTutar + i)], s.ekGiderTutar[size_t(i)]);
        txtAciklama[size_t(6 + i)]->setText(
            kodAciklamasi(toByte(s.ekGider[size_t(i)]), core::kodGider));
    }
    // The employer's unemployment share has no box, so it is kept in the calculation state.
    st.sonuc.PuaIssizlikIsveren = s.sonuc.PuaIssizlikIsveren;
    st.sonuc.MthIssizlikIsveren = s.sonuc.MthIssizlikIsveren;

    const HesapSonuc &r = s.sonuc;
    const std::array<double, 7> sonuclar = {r.MthBrut,         r.PuaSigorta,       r.PuaIssizlikIsci, r.PuaVergi,
                                            r.PuaDamgaVergisi, r.PuaVergiIndirimi, r.PuaAgi};
    for (int i = 0; i < 7; ++i)
        kutuYaz(spRX[size_t(KSonuc + i)], sonuclar[size_t(i)]);
    const std::array<double, 6> bazlar = {r.MthBrut,  r.MthSigorta,      r.MthIssizlikIsci,
                                          r.MthVergi, r.MthDamgaVergisi, r.MthVergiIndirimi};
    for (int i = 0; i < 6; ++i)
        Label1[size_t(29 + i)]->setText(bazEtiketi(bazlar[size_t(i)]));
    // The previous month's cumulative values written above are replaced with the stored row's own.
    kutuYaz(spRX[KOncekiKumMatrah], s.kumVergiMatrahi);
    kutuYaz(spRX[KOncekiKumVergi], s.kumVergi);
    netGoster(r.PuaNetUcret);
}

bool frm_puantaj::SonAyMi(const QString &tcno)
{
    bool son = false;
    core::TrapSilently([&] {
        core::Database db = core::openDatabase(core::dbPersonel);
        // True when the shown month is the last one stored for the person in that year. Any
        // failure gives false silently, which brings up the warning wording.
        son = donemAyi() == sonAy(db, tcno.trimmed(), donemYili());
    });
    return son;
}

void frm_puantaj::XPButton4_Click()
{
    const QString tcno = lblGoster[0]->text().trimmed();
    if (tcno.isEmpty() || !core::CheckYazmaHakki())
        return;
    const QString soru = SonAyMi(tcno)
        ? QStringLiteral("Bu ay'a ait hesaplanmış puantajı silmek mi istiyorsunuz ?")
        : QStringLiteral("Bu ay'a ait hesaplanmış bir puantajı silmek ve yeniden hesaplamak bundan sonraki aylarıda "
                         "etkileyeceğinden ÖNERİLMEZ.")
            + kCrLf
            + QStringLiteral("Eğer puantajı silerek yeniden hesaplama yapmak istiyorsanız sonraki diğer ayların "
                             "KÜMÜLATİF VERGİ MATRAHLARINI da kontrol ederek, farklılık halinde tekrar hesaplamanız "
                             "gerekebilir.")
            + kCrLf + kCrLf + QStringLiteral("SİLMEK İSTİYOR MUSUNUZ ?");
    if (ui::MsgBox(soru, ui::vbYesNo | ui::vbDefaultButton2 | ui::vbQuestion, QStringLiteral("DİKKAT")) != ui::vbYes)
        return;
    // Only the month as the screen showed it is deleted.
    const AyAnahtari key{tcno, donemYili(), donemAyi()};
    // Without a trace, the month is deleted as it stands. With one, the deletion happens only if
    // the stored month still matches it; on a mismatch the current trace is written into okunan,
    // so a "No" retries against that trace.
    std::optional<AyIzi> okunan = acilanIz(key);
    bool silindi = false;
    for (bool degisti = true; degisti;) {
        degisti = false;
        core::Trap(QStringLiteral("Hesap Sil"), [&] {
            core::ScopedDb db(core::dbPersonel);
            if (!db.isOpen())
                return;
            if (!okunan) {
                aySil(*db, key);
                silindi = true;
            } else if (aySilOkunduguGibiyse(*db, key, *okunan, &*okunan)) {
                silindi = true;
            } else {
                degisti = true;
            }
        });
        if (degisti && !baskaYerdeDegisti(Islem::Silme))
            return;
    }
    if (!silindi)
        return;
    // After a deletion, the screen is unlocked, emptied and loaded again for the person and the
    // month.
    ayKilidi(false);
    EkranTemizle();
    PersonelOKU(sprPersonel->ActiveRow());
    PuantajOKU();
}

void frm_puantaj::cmdDuzelt_Click()
{
    if (lblGoster[0]->text().trimmed().isEmpty() || !core::CheckYazmaHakki())
        return;
    MaasDuzelt();
}

void frm_puantaj::MaasDuzelt()
{
    // Reopens a stored month for a new calculation. It unlocks the boxes and loads the previous
    // month's cumulative values again, while the stored row stays as it is until it is saved.
    const QString tcno = core::GetSprTxt(sprPersonel, sprPersonel->ActiveRow(), 4, true).trimmed();
    if (tcno.isEmpty()) {
        ui::MsgBox(kPersonelSecimi, ui::vbCritical, QStringLiteral("Dikkat"));
        return;
    }
    // The boxes showed the values after the stored month.
    core::SetSprTxt(spRX[KOncekiKumMatrah], 1, 1, QString());
    core::SetSprTxt(spRX[KOncekiKumVergi], 1, 1, QString());
    ayKilidi(false);
    core::TrapSilently([&] {
        core::Database db = core::openDatabase(core::dbPersonel);
        kumulatifYukle(db, tcno);
    });
}

// Clears and unlocks itself, so it gives the same result when called alone.
void frm_puantaj::kumulatifYukle(core::Database &db, const QString &tcno)
{
    core::SetSprTxt(spRX[KOncekiKumMatrah], 1, 1, QString());
    core::SetSprTxt(spRX[KOncekiKumVergi], 1, 1, QString());
    ayKilidi(false);
    m_okunanOnceki = oncekiKumulatif(db, AyAnahtari{tcno, donemYili(), donemAyi()});
    if (m_okunanOnceki) {
        kutuYaz(spRX[KOncekiKumMatrah], m_okunanOnceki->kumVergiMatrahi);
        kutuYaz(spRX[KOncekiKumVergi], m_okunanOnceki->kumVergi);
    }
}

void frm_puantaj::PuaAktar_Click()
{
    const QString tcno = lblGoster[0]->text().trimmed();
    if (tcno.isEmpty() || !core::CheckYazmaHakki())
        return;
    const int yil = donemYili(), ay = donemAyi();
    // A stored value the carry cannot read is told before the day check
    // reads the days, and before a month not shown for it is taken for one
    // not calculated.
    QVector<SigmayanDeger> sigmayan;
    // A failure of Trap ends the carry here.
    if (!core::Trap(QStringLiteral("PuantajVar"), [&] {
            core::Database db = core::openDatabase(core::dbPersonel);
            sigmayan = sigmayanDegerler(db, tcno, yil, ay);
        }))
        return;
    if (!sigmayan.isEmpty()) {
        sigmayaniBildir(QStringLiteral("aktarım yapılmadı"), sigmayan);
        return;
    }
    // The net as its label shows it: nothing shown is no calculation.
    if (kutudaGosterilen(KSonuc, AyNeti) == 0) {
        ui::MsgBox(QStringLiteral("Puantaj hesabı yapılmamış bir ay'ı diğer ay'a aktaramazsınız...."), ui::vbCritical,
                   QStringLiteral("Dikkat"));
        return;
    }
    if (!SskGunUygun()) {
        core::TrapSilently([this] {
            spRX[KGun]->setFocus();
            spRX[KGun]->SetActiveCell(1, 1);
        });
        return;
    }
    // The period the month is carried into.
    const SonrakiAy hedef = sonrakiAy(yil, ay);
    // A stored next month is replaced only on a "Yes" that knows it.
    bool kayitli = false;
    // The two months as read now; the month carried as this screen showed it.
    AktarimIzleri izler;
    if (!core::Trap(QStringLiteral("PuantajVar"), [&] {
            // Read first: the carry finds whatever is stored after it.
            core::Database db = core::openDatabase(core::dbPersonel);
            izler = aktarimIzleri(db, tcno, yil, ay);
            // When this screen opened the same month, the carry compares against the month and the
            // month before it as they were shown, not as they were read just now.
            if (const std::optional<AyIzi> gosterilen = acilanIz(AyAnahtari{tcno, yil, ay})) {
                izler.kaynak = *gosterilen;
                izler.oncesi = m_acilanAy->oncesi;
            }
            // Whether the next month is already stored decides the question's wording.
            kayitli = PuantajVar(tcno, toInteger(hedef.yil), toInteger(hedef.ay));
        }))
        return;
    const QString soru = aktarimSorusu(yil, ay, kayitli ? 1 : 0, 1);
    if (ui::MsgBox(soru, ui::vbYesNo | ui::vbQuestion | ui::vbDefaultButton2, QStringLiteral("DİKKAT")) != ui::vbYes)
        return;

    CalcState &st = calcState();
    AktarimSonucu sonuc = AktarimSonucu::Hata;
    QString cikisTarihi, tavan, reddi;
    // A stored next month at rates other than today's: asked, then carried
    // at the rates chosen.
    OranCevabi oranCevabi;
    core::SetBusyCursor();
    // The next month is calculated with the law parameters in force at its end.
    const bool kanun = core::Trap(QStringLiteral("KanunParametreleriOKU"),
                                  [&] { KanunParametreleriOKU(Donem{hedef.yil, hedef.ay}.sonuMetni()); });
    for (bool degisti = kanun; degisti;) {
        degisti = false;
        std::optional<OranKarsilastirmasi> oranlar;
        core::Trap(QStringLiteral("PuantajAKTAR"), [&] {
            core::ScopedDb db(core::dbPersonel);
            if (!db.isOpen())
                return;
            // Gives no result when a month changed since it was read; the traces in izler are then
            // updated for a retry.
            const std::optional<AktarimSonucu> s = okunduguGibiyseAktar(
                st, *db, tcno, yil, ay, izler, &izler, &cikisTarihi, &tavan, &sigmayan, &reddi, oranCevabi, &oranlar);
            degisti = !s;
            sonuc = s.value_or(AktarimSonucu::Hata);
        });
        if (degisti && !baskaYerdeDegisti(Islem::Aktarim)) {
            // The stored month shown again, with its own law parameters.
            DonemAyarla();
            return;
        }
        // A stored next month kept at other rates: once the clerk answers, the carry runs again
        // with that answer.
        if (sonuc == AktarimSonucu::OranFarkli && oranlar) {
            core::SetDefaultCursor();
            const std::optional<OranSecimi> secim = oranSor({*oranlar});
            if (!secim) {
                DonemAyarla();
                return;
            }
            oranCevabi = OranCevabi::tekAy(*secim, *oranlar);
            core::SetBusyCursor();
            degisti = true;
        }
    }
    core::SetDefaultCursor();
    // Each refusal has its own message. Hata shows none here, since Trap has reported it already.
    if (sonuc != AktarimSonucu::Aktarildi) {
        if (sonuc == AktarimSonucu::KaynakYok)
            ui::MsgBox(QStringLiteral("Bu ay'a ait kayıtlı puantaj bulunmadığından aktarım yapılmadı."),
                       ui::vbCritical, QStringLiteral("Dikkat"));
        else if (sonuc == AktarimSonucu::UcretYok)
            ui::MsgBox(QStringLiteral("Personel kartında ücret bulunmadığından aktarım yapılmadı."), ui::vbCritical,
                       QStringLiteral("Dikkat"));
        else if (sonuc == AktarimSonucu::Calismiyor)
            ui::MsgBox(calismiyorMesaji(cikisTarihi, hedef.yil, hedef.ay), ui::vbCritical, QStringLiteral("DİKKAT"));
        else if (sonuc == AktarimSonucu::GunUyusmuyor)
            ui::MsgBox(QStringLiteral("SGK gün sayısı aktarılacak aya uymadığından aktarım yapılmadı."), ui::vbCritical,
                       QStringLiteral("DİKKAT"));
        else if (sonuc == AktarimSonucu::TavanAsildi)
            ui::MsgBox(tavan, ui::vbCritical, QStringLiteral("DİKKAT"));
        else if (sonuc == AktarimSonucu::Reddedildi)
            ui::MsgBox(reddi, ui::vbCritical, QStringLiteral("DİKKAT"));
        else if (sonuc == AktarimSonucu::DegerSigmiyor)
            sigmayaniBildir(QStringLiteral("aktarım yapılmadı"), sigmayan);
        // The shown month keeps its own law parameters.
        DonemAyarla();
        return;
    }
    // A successful carry steps forward one month (button 3, "+") and shows the month just carried.
    ZamanSec_Click(3);
    PuantajOKU();
}

void frm_puantaj::personelEkraninaGonder()
{
    const QString ekran = QStringLiteral("frm_Personel");
    if (!core::screenRegistered(ekran)) {
        core::BolumYok(ekran);
        return;
    }
    // HakkontroL("3") sets the user's rights for the personnel screen, and the read right is
    // checked next.
    core::HakkontroL(QStringLiteral("3"));
    if (!core::user().OkumaHakki) {
        ui::MsgBox(QStringLiteral("Programa giriş yetkiniz yok.") + kCrLf +
                       QStringLiteral("Lütfen sistem yetkilisi ile görüşünüz."),
                   ui::vbCritical, QStringLiteral("DİKKAT !"));
        XPButton2_Click();
        return;
    }
    QPointer<QWidget> kart = core::createScreen(ekran);
    if (!kart)
        return;
    // The property passes the shown person's TC no to the personnel screen.
    kart->setProperty("GunBilgisiYOK", lblGoster[0]->text().trimmed());
    // The personnel screen becomes a child window of this screen and keeps its own flags.
    kart->setParent(this, kart->windowFlags() | Qt::Window);
    QWidget *ana = core::anaform();
    kart->move(ana->x(), ana->y() + ui::twips(22));
    ui::runModal(kart);
    // The card's own exit has given the main window back.
    if (kart)
        kart->deleteLater();
    // This screen closes after the personnel screen's modal run ends.
    close();
}

// ---- Code pick list ----

void frm_puantaj::txtG_GotFocus(int index)
{
    const KodGrubu grup = kodGrubu(index);
    // Only code boxes with a group open the list, and never while it is open already.
    if (grup == KodGrubu::Yok || XPFrm->isVisible())
        return;
    // Beside the group's first code box, inside the screen.
    const int ilk = grup == KodGrubu::Gelir ? 0 : grup == KodGrubu::Gider ? 6 : 15;
    // y is clamped between 0 and the screen's height less the list's height, so the list never
    // runs off the screen.
    const int y = std::clamp(txtG[size_t(ilk)]->mapTo(this, QPoint(0, 0)).y(), 0,
                             std::max(0, height() - XPFrm->height()));
    XPFrm->move(XPFrm->x(), y);
    const bool okundu = ListeDoldur(grup);
    KodSecimAlani = index;
    // A list that was read but is empty is closed at once and reported; it is never shown empty
    // after a successful read.
    if (okundu && lstBox->count() == 0) {
        // Away from the code box first: the message gives the focus back.
        listeyiKapat();
        m_kodListesi->bosIseBildir();
        return;
    }
    XPFrm->show();
    XPFrm->raise();
    lstBox->setFocus();
    // The page stays disabled while the list is open, and listeyiKapat enables it again.
    frmAna->setEnabled(false);
}

bool frm_puantaj::ListeDoldur(KodGrubu grup)
{
    return m_kodListesi->ListeDoldur([grup](core::Database &sabit) { return kodSatirlari(sabit, grup); });
}

void frm_puantaj::XPButton3_Click()
{
    const QList<QListWidgetItem *> secili = lstBox->selectedItems();
    const int slot = KodSecimAlani;
    const KodGrubu grup = kodGrubu(slot);
    if (secili.isEmpty() || grup == KodGrubu::Yok || !txtG[size_t(slot)])
        return;
    // Splits the list row's text into its code and its description.
    const KodSecimi secim = kodSatiriniAyir(secili.first()->text());
    QStringList kodlar;
    for (int i : grupSlotlari(grup))
        kodlar << txtG[size_t(i)]->text();
    // A code already in another slot of the same group is refused.
    if (kodSecilmis(secim.kod, kodlar)) {
        ui::MsgBox(QStringLiteral("Bu açıklama daha önce seçilmiş."), ui::vbCritical, QStringLiteral("Dikkat"));
        return;
    }
    txtG[size_t(slot)]->setText(secim.kod);
    txtAciklama[size_t(slot)]->setText(secim.aciklama);
    m_ayDegisti = true;
    if (grup == KodGrubu::Gelir) {
        core::SetBusyCursor();
        // An income code brings its SGK and tax flags from the constants database.
        const QString bayraklar = gelirKoduBayraklari(int(core::Val(secim.kod)));
        core::SetDefaultCursor();
        gelirBayraklariYaz(slot, bayraklar);
    }
    listeyiKapat();
}

void frm_puantaj::XPButton1_Click() { listeyiKapat(); }

void frm_puantaj::listeyiKapat()
{
    // -1 means no slot is picking. The focus moves to the slot's amount box, or to the missing-day
    // box, because the code box would take it back and open the list again; slot 14 gets no move.
    const int slot = KodSecimAlani;
    KodSecimAlani = -1;
    frmAna->setEnabled(true);
    // Away from the code box, which would open the list again.
    if (slot == 15)
        spRX[KEksikGun]->setFocus();
    else if (slot >= 0 && slot < 12)
        spRX[size_t(KEkGelirTutar + slot)]->setFocus();
    XPFrm->hide();
}

void frm_puantaj::btnSil_Click(int index)
{
    // Slots without a group, or without a box, are ignored.
    if (kodGrubu(index) == KodGrubu::Yok || !txtG[size_t(index)])
        return;
    txtG[size_t(index)]->clear();
    txtAciklama[size_t(index)]->clear();
    m_ayDegisti = true;
    // The missing days themselves stay.
    if (index == 15)
        return;
    // The amount box is indexed from KEkGelirTutar for both groups, so the deduction slots 6 to 11
    // reach their amounts through the same sum.
    core::SetSprTxt(spRX[size_t(KEkGelirTutar + index)], 1, 1, QString());
    if (index < 6) {
        // An income loses its flags, and a deduction's removal recomputes the deductions' total.
        gelirBayraklariYaz(index, QString());
    } else {
        OzelKesintiToplami();
    }
}

// ---- Bulk calculation ----

namespace {

// While a run holds a write transaction, every message box, input box or
// modal screen first commits the saves made so far, so that no other copy
// waits on the lock while the clerk reads.
class OnceKaydet : public ui::Responder {
public:
    // Installs itself as the responder and puts the previous one back when it is destroyed, so it
    // covers exactly the scope it lives in. It cannot be copied.
    explicit OnceKaydet(std::function<void()> once) : m_once(std::move(once)), m_onceki(ui::responder())
    {
        ui::setResponder(this);
    }
    ~OnceKaydet() override { ui::setResponder(m_onceki); }
    OnceKaydet(const OnceKaydet &) = delete;
    OnceKaydet &operator=(const OnceKaydet &) = delete;

    int message(const ui::Message &m) override
    {
        // Each request commits first, then goes to the responder that was there before while the
        // dialog runs.
        Devret d(this);
        return ui::MsgBox(m.text, m.style, m.title);
    }
    std::optional<QString> input(const QString &prompt, const QString &title, const QString &defaultText) override
    {
        Devret d(this);
        return ui::inputText(prompt, title, defaultText);
    }
    QString fileDialog(const ui::FileRequest &r) override
    {
        Devret d(this);
        switch (r.kind) {
        case ui::FileDialogKind::Save:
            return ui::getSaveFileName(nullptr, r.caption, r.dir, r.filter);
        case ui::FileDialogKind::Folder:
            return ui::getExistingDirectory(nullptr, r.caption, r.dir);
        case ui::FileDialogKind::Open:
            break;
        }
        return ui::getOpenFileName(nullptr, r.caption, r.dir, r.filter);
    }
    int modal(QWidget *screen) override
    {
        Devret d(this);
        return ui::runModal(screen);
    }

private:
    // Commits, then hands the request to the responder that was there
    // before the run (the real dialogs when none was).
    struct Devret {
        // The previous responder is put in place for the dialog's time, so a dialog that raises
        // dialogs of its own is not caught again; the destructor then reinstalls this one.
        explicit Devret(OnceKaydet *self) : self(self)
        {
            try {
                self->m_once();
            } catch (...) {
                // The commit is tried again at the next save or the end.
            }
            ui::setResponder(self->m_onceki);
        }
        ~Devret() { ui::setResponder(self); }
        OnceKaydet *self;
    };
    std::function<void()> m_once;
    ui::Responder *m_onceki;
};

} // namespace

void frm_puantaj::btnIlkMaas_Click()
{
    // Needs someone in the list, and the current month saved or given up.
    if (sprPersonel->MaxRows() == 0 || !ayiBirak())
        return;
    const QString soru =
        QStringLiteral("Bu işlem sadece yeni bir AY'da toplu puantajı kolayca yapabilmek içindir.") + kCrLf
        + QStringLiteral("Tüm personele girilecek NORMAL GÜN ve HAFTA TATİLİ ile standart hesaplama yapılacaktır.")
        + kCrLf
        + QStringLiteral("Sigorta günleri bu şekilde olmayan (ay içinde giriş-çıkışı olanlar veya izin alan) "
                         "personeller için manuel hesaplamayı daha sonra tekrar buradan yapmanız gerekmektedir.")
        + kCrLf + kCrLf + QStringLiteral("İşleme devam etmek istiyor musunuz?");
    if (ui::MsgBox(soru, ui::vbYesNo | ui::vbQuestion | ui::vbDefaultButton2, QStringLiteral("DİKKAT")) != ui::vbYes)
        return;
    // Starts with an empty name and bar. The page is disabled while the panel is open.
    lblPers->clear();
    Pbar->setValue(0);
    frm_Toplu->show();
    frm_Toplu->raise();
    frmAna->setEnabled(false);
}

void frm_puantaj::Option1_Click(int index)
{
    // Choosing "all institutions" fills the institution table; the other choice leaves it as it
    // is.
    if (index == 1)
        KurumDoldur();
}

void frm_puantaj::XPButton7_Click() { paneliKapat(); }

void frm_puantaj::paneliKapat()
{
    frm_Toplu->hide();
    frmAna->setEnabled(true);
}

void frm_puantaj::XPButton6_Click()
{
    // One test for the whole run, one message when the right is missing.
    if (!core::CheckYazmaHakki())
        return;
    // The radio choice picks between one run over the active institution and one over every listed
    // institution.
    if (Option1[0]->isChecked())
        AktifKurumTopluHesapla();
    else
        TumKurumlarTopluHesapla();
}

void frm_puantaj::KurumDoldur()
{
    // m_kurumIniSatirlari gathers the institution file lines that the warning at the end of an
    // all-institution run names.
    sprKURUM->setMaxRows(0);
    m_kurumIniSatirlari.clear();
    core::Trap(QStringLiteral("KurumDoldur"), [this] {
        if (!core::KurumIniExists())
            return;
        const QVector<core::Kurum> kurumlar = core::KurumListesi(&m_kurumIniSatirlari);
        sprKURUM->setMaxRows(int(kurumlar.size()));
        for (int i = 0; i < kurumlar.size(); ++i) {
            sprKURUM->SetValue(1, i + 1, kurumlar[i].No);
            sprKURUM->SetText(2, i + 1, kurumlar[i].Ad);
        }
    });
}

void frm_puantaj::KurumPersonelDoldur(int kurumNo)
{
    core::SetBusyCursor();
    sprPersonelX->setMaxRows(0);
    core::Trap(QStringLiteral("Personel doldur"), [&] {
        core::ScopedDb db(core::dbPersonel, kurumNo);
        if (db.isOpen())
            kurumPersonelDoldur(*db);
    });
    core::SetDefaultCursor();
}

QVector<PersonelSatiri> frm_puantaj::kurumPersonelListesi(core::Database &db) const
{
    return personelListesi(db, SeciliHarf, XPCheck1->isChecked(), Donem{donemYili(), donemAyi()});
}

void frm_puantaj::kurumPersonelDoldur(core::Database &db)
{
    sprPersonelX->setMaxRows(0);
    const QVector<PersonelSatiri> liste = kurumPersonelListesi(db);
    sprPersonelX->setMaxRows(int(liste.size()));
    for (int i = 0; i < liste.size(); ++i) {
        const PersonelSatiri &p = liste[i];
        const int row = i + 1;
        sprPersonelX->SetText(1, row, p.Per_Ad);
        sprPersonelX->SetText(2, row, p.Per_Soyad);
        sprPersonelX->SetValue(3, row, p.Per_ID);
        sprPersonelX->SetText(4, row, p.Per_Tcno);
        sprPersonelX->SetText(5, row, p.Per_IseIlkGirisTarihi);
        sprPersonelX->SetText(6, row, p.Per_IstenCikisTarihi);
        sprPersonelX->SetText(7, row, p.Per_SonGirisTarihi);
    }
}

void frm_puantaj::KurumPersoneliOKU(int row, int kurumNo)
{
    // Loads a card of another institution from sprPersonelX. Unlike PersonelOKU, it reads no firm
    // switches, photo or month.
    if (row < 1)
        return;
    core::SetBusyCursor();
    Yukleniyor = true;
    EkranTemizle();
    CalcState &st = calcState();
    st.PerUcret = 0;
    st.GunlukUcret = 0;
    st.SaatlikUcret = 0;
    core::Trap(QStringLiteral("Kurum Personeli OKU"), [&] {
        core::ScopedDb db(core::dbPersonel, kurumNo);
        if (db.isOpen())
            kartYukle(*db, core::GetSprTxt(sprPersonelX, row, 4, true));
    });
    core::SetDefaultCursor();
    Yukleniyor = false;
}

void frm_puantaj::AktifKurumTopluHesapla() { topluCalistir(false); }

void frm_puantaj::TumKurumlarTopluHesapla() { topluCalistir(true); }

void frm_puantaj::setIlerlemeAraligi(int ms) { m_ilerlemeCizimi->setInterval(ms); }

TopluKisiSonucu frm_puantaj::topluKisi(TopluAyHesabi &hesap, const QString &ad, const QString &soyad,
                                       const QString &tcno, bool aktifKurum)
{
    // As the bar takes a value: none beyond its range, unless it is a busy bar.
    const int sonraki = aktifKurum || m_ilerleme < 100 ? m_ilerleme + 1 : 1;
    if ((Pbar->minimum() == 0 && Pbar->maximum() == 0)
        || (sonraki >= Pbar->minimum() && sonraki <= Pbar->maximum()))
        m_ilerleme = sonraki;
    m_ilerlemeAdi = ad + u' ' + soyad;
    // The paced drawer shows the value and name at its own interval, not at every person.
    m_ilerlemeCizimi->update();

    // Calculates the person's month. SskGunTamam and the save button follow the result only when a
    // calculation was made.
    TopluKisiHesabi h = hesap.kisi(tcno, m_ilerlemeAdi);
    if (h.hesaplandi) {
        SskGunTamam = h.sonuc.durum != TopluDurum::GunUyusmuyor;
        // Shown by the run after its next commit.
        h.sonuc.mesaj = h.tavanMesaji;
        btnKaydet->setEnabled(!h.tavanMesaji);
    }
    return h.sonuc;
}

void frm_puantaj::topluCalistir(bool tumKurumlar)
{
    core::SetBusyCursor();
    // Keeps the calculation's message boxes quiet for the run; it is cleared on each way out.
    TopluHesap = true;
    m_ilerleme = Pbar->value();
    m_ilerlemeAdi = lblPers->text();
    m_ilerlemeCizimi->restart();
    QVector<TopluKurum> kurumlar;
    if (tumKurumlar) {
        // The institution numbers are read from the table as 16-bit values. For the active
        // institution, the name is looked up in the institution list and the bar is set to the
        // list's row count.
        for (int r = 1; r <= sprKURUM->MaxRows(); ++r)
            kurumlar.append(TopluKurum{int(std::int16_t(core::NumOrZeroValue(sprKURUM->GetText(1, r)))),
                                       core::GetSprTxt(sprKURUM, r, 2)});
    } else {
        const int aktif = core::data().AktifKurumNo;
        QString ad;
        for (const core::Kurum &k : core::KurumListesi())
            if (k.No == aktif)
                ad = k.Ad;
        kurumlar.append(TopluKurum{aktif, ad});
        Pbar->setRange(0, sprPersonel->MaxRows());
        Pbar->setValue(0);
        m_ilerleme = 0;
    }
    // The panel's values as the month's boxes take them; a day count the
    // calculation cannot read is named before the run.
    TopluPanel panel;
    AyDegerleri paneldeki;
    for (size_t i = 0; i < panel.deger.size(); ++i) {
        // A panel text that cannot be read as a regional number counts as 0.
        panel.deger[i] = platform::grid::readRegional(core::GetSprTxt(sprT[i], 1, 1)).value_or(0);
        paneldeki.yaz(kPanelKutulari[i], panel.deger[i]);
    }
    // A panel value that does not fit stops the whole run before anything is calculated.
    if (const QVector<SigmayanDeger> sigmayan = sigmayanDegerler(paneldeki); !sigmayan.isEmpty()) {
        TopluHesap = false;
        sigmayaniBildir(QStringLiteral("toplu hesaplama yapılmadı"), sigmayan);
        return;
    }

    TopluListeler listeler;
    int sonSatir = 0;
    // One Trap covers the whole run.
    core::Trap(QStringLiteral("Toplu Hesaplama"), [&] {
        core::Database sabit = core::openDatabase(core::dbSabit);
        KodOnbellegi kodlar(sabit);
        TopluAyHesabi hesap(calcState(), kodlar, donemYili(), donemAyi(), panel);
        // Another institution's staff, in the order its list shows them, come
        // with its cards.
        std::optional<personnel::ListeSecimi> secim;
        // Other institutions' lists are read with the same letter and sort choices as the
        // screen's. The active institution uses the rows of sprPersonel.
        if (tumKurumlar)
            secim = personnel::ListeSecimi{SeciliHarf, XPCheck1->isChecked(), false, false};
        // Set right after construction, so the preparation step, which only runs inside calistir,
        // can stop the run.
        TopluCalisma *calismaHandle = nullptr;
        TopluCalisma calisma(
            [&](core::Database &db, const TopluKurum &kurum) {
                if (!core::Trap(QStringLiteral("Personel doldur"), [&] { hesap.kurumHazirla(db, secim); }))
                    return 0;
                const int sayi = tumKurumlar ? int(hesap.kisiSayisi()) : sprPersonel->MaxRows();
                // The stored months whose kept rates differ from today's, in
                // one question before anything of the institution is stored.
                hesap.setOranCevabi(OranCevabi());
                QVector<OranKarsilastirmasi> farklar;
                QSet<QString> bakilan;
                for (int sira = 1; sira <= sayi; ++sira) {
                    QString tcno, ad;
                    if (tumKurumlar) {
                        const ListeKisisi p = hesap.listedeki(sira - 1);
                        tcno = p.tcno;
                        ad = p.ad + u' ' + p.soyad;
                    } else {
                        tcno = core::GetSprTxt(sprPersonel, sira, 4, true);
                        ad = core::GetSprTxt(sprPersonel, sira, 1) + u' ' + core::GetSprTxt(sprPersonel, sira, 2);
                    }
                    // Each TC no is looked at once, even when it is listed more than once.
                    if (bakilan.contains(tcno.trimmed()))
                        continue;
                    bakilan.insert(tcno.trimmed());
                    if (std::optional<OranKarsilastirmasi> c = hesap.oranFarki(tcno, ad)) {
                        if (tumKurumlar)
                            c->adSoyad += QStringLiteral(" (Kurum No: ") + QString::number(kurum.no) + u')';
                        farklar << *c;
                    }
                }
                // One question covers every differing month of the institution, and a cancel stops
                // the run.
                if (!farklar.isEmpty()) {
                    core::SetDefaultCursor();
                    const std::optional<OranSecimi> oranSecimi = oranSor(farklar);
                    core::SetBusyCursor();
                    if (!oranSecimi) {
                        // Nothing of this institution stored, nor of any after it.
                        calismaHandle->durdur();
                        return 0;
                    }
                    // The answer applies to every person of the institution.
                    hesap.setOranCevabi(OranCevabi{*oranSecimi, std::nullopt, std::nullopt});
                }
                // The active institution's bar range was set before the run.
                if (!tumKurumlar)
                    return sayi;
                core::SetBusyCursor();
                // A maximum of 0 shows a busy bar; the run goes on.
                Pbar->setRange(0, sayi);
                Pbar->setValue(0);
                m_ilerleme = 0;
                m_ilerlemeCizimi->restart();
                return sayi;
            },
            [&](core::Database &, const TopluKurum &, int sira) {
                if (tumKurumlar) {
                    const ListeKisisi p = hesap.listedeki(sira - 1);
                    return topluKisi(hesap, p.ad, p.soyad, p.tcno, false);
                }
                // Remembers the last row run, so that row can be selected afterwards.
                sonSatir = sira;
                return topluKisi(hesap, core::GetSprTxt(sprPersonel, sira, 1), core::GetSprTxt(sprPersonel, sira, 2),
                                 core::GetSprTxt(sprPersonel, sira, 4, true), true);
            });
        calismaHandle = &calisma;
        calisma.setMesajGosterici(
            [](const QString &mesaj) { ui::MsgBox(mesaj, ui::vbCritical, QStringLiteral("DİKKAT")); });
        calisma.setYenidenOkuma([&hesap](core::Database &db, const TopluKurum &) { hesap.yenidenOku(db); });
        // Lives until the end of the Trap body, so every dialog of calistir commits the saves made
        // so far first.
        OnceKaydet once([&calisma] { calisma.bekleyenleriYaz(); });
        listeler = calisma.calistir(kurumlar);
    });
    // Draws the last progress value.
    m_ilerlemeCizimi->finish();
    // The list row of the last person run is the selected one.
    if (sonSatir > 0)
        satirSec(sonSatir);

    // The run's summary, with the institution file warning added after a blank line when there is
    // one.
    QString mesaj = topluSonMesaji(listeler);
    if (tumKurumlar && !m_kurumIniSatirlari.isEmpty())
        mesaj += (mesaj.isEmpty() ? QString() : kCrLf + kCrLf) + core::KurumIniUyariMetni(m_kurumIniSatirlari);
    core::SetDefaultCursor();
    if (!mesaj.isEmpty())
        ui::MsgBox(mesaj, ui::vbInformation, QStringLiteral("DİKKAT"));
    paneliKapat();
    // Cleared before the reload, so the shown person's messages and unsaved-month question work
    // again.
    TopluHesap = false;
    // The screen shows the selected person again, so that "Kaydet" stores
    // his own month.
    if (sprPersonel->MaxRows() > 0)
        PersonelOKU(sprPersonel->ActiveRow());
    core::SetDefaultCursor();
}

} // namespace payroll
