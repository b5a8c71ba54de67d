#include "core/screens/frm_formlar.h"

#include "core/ui/child_forms.h"
#include "core/model/database.h"
#include "core/ui/error_box.h"
#include "core/ui/frm_Help.h"
#include "core/ui/keyboard.h"
#include "core/model/rights.h"
#include "core/base/scrambler.h"
#include "core/model/users.h"
#include "core/ui/screen_parts.h"
#include "core/base/value_utils.h"
#include "platform/grid/grid.h"
#include "platform/ui/messages.h"
#include "platform/ui/units.h"
#include "core/ui/data_access.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace core {

namespace ui = platform::ui;
using platform::grid::Grid;

namespace {
constexpr int kUserName = 1, kUserId = 2, kUserPass = 3;
constexpr int kCaption = 1, kWrite = 2, kRead = 3, kCode = 4;

} // namespace

const std::array<std::pair<const char *, const char *>, 15> &frm_formlar::rightsRows()
{
    static const std::array<std::pair<const char *, const char *>, 15> rows{{
        {"1", "Kullanıcı Belirleme"},
        {"2", "Sabit Bilgiler"},
        {"3", "Personel Bilgileri"},
        {"4", "Kanun Parametreleri"},
        {"5", "Puantaj Hesaplama"},
        {"6", "Parametreler"},
        {"7", "Toplu Puantaj Hesaplama"},
        {"11", "Toplu Asgari Ücret Değiştirme"},
        {"8", "Bordro ve Listeleri"},
        {"9", "Belgeler"},
        {"10", "Yedekleme"},
        {"12", "Dos Aktarım"},
        {"13", "Toplu Bilgi Değiştirme"},
        {"14", "e-Bildirge"},
        {"15", "Merla Entegre Kodları"},
    }};
    return rows;
}

frm_formlar::frm_formlar(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frm_formlar"));
    setWindowTitle(QStringLiteral("Formlar"));
    setAttribute(Qt::WA_DeleteOnClose);

    frmANA = new QFrame(this);
    frmANA->setObjectName(QStringLiteral("frmANA"));
    auto *top = new QVBoxLayout(this);
    top->addWidget(frmANA);

    sprUser = new Grid(0, 3, frmANA);
    sprUser->setObjectName(QStringLiteral("sprUser"));
    sprUser->SetText(kUserName, 0, QStringLiteral("Kullanıcı Adı"));
    sprUser->SetText(kUserId, 0, QStringLiteral("ID"));
    sprUser->SetText(kUserPass, 0, QStringLiteral("Şifre"));
    sprUser->setColHidden(kUserId, true);
    sprUser->setColHidden(kUserPass, true);
    for (int c = 1; c <= 3; ++c)
        sprUser->setColLocked(c, true);

    sprHaklar = new Grid(15, 4, frmANA);
    sprHaklar->setObjectName(QStringLiteral("sprHaklar"));
    sprHaklar->SetText(kCaption, 0, QStringLiteral("Program Adı"));
    sprHaklar->SetText(kWrite, 0, QStringLiteral("Yazma Hakkı"));
    sprHaklar->SetText(kRead, 0, QStringLiteral("Okuma Hakkı"));
    sprHaklar->SetText(kCode, 0, QStringLiteral("Kodu"));
    sprHaklar->setCheckBoxColumn(kWrite);
    sprHaklar->setCheckBoxColumn(kRead);
    sprHaklar->setColLocked(kCaption, true);
    sprHaklar->setColHidden(kCode, true);
    for (int r = 0; r < 15; ++r) {
        sprHaklar->SetText(kCaption, r + 1, QString::fromUtf8(rightsRows()[r].second));
        sprHaklar->SetText(kCode, r + 1, QString::fromLatin1(rightsRows()[r].first));
        sprHaklar->SetText(kWrite, r + 1, QStringLiteral("0"));
        sprHaklar->SetText(kRead, r + 1, QStringLiteral("0"));
    }

    XPButton1 = makeButton(frmANA, QStringLiteral("XPButton1"), QStringLiteral("Yeni Kullanıcı"));
    BtnSil = makeButton(frmANA, QStringLiteral("BtnSil"), QStringLiteral("Kullanıcı Sil"));
    for (int i = 0; i < 2; ++i)
        cmdIsaret[i] = makeButton(frmANA, QStringLiteral("cmdIsaret_%1").arg(i), QStringLiteral("Tümü İşaretli"));
    btnKaydet = makeButton(frmANA, QStringLiteral("btnKaydet"), QStringLiteral("Kaydet"));
    BtnExit = makeButton(frmANA, QStringLiteral("BtnExit"), QStringLiteral("Çıkış"));
    Image2 = makeButton(frmANA, QStringLiteral("Image2"), QStringLiteral("?"));

    auto *grid = new QGridLayout(frmANA);
    grid->addWidget(Image2, 0, 2, Qt::AlignRight);
    grid->addWidget(sprUser, 1, 0);
    grid->addWidget(sprHaklar, 1, 1, 1, 2);
    auto *userButtons = new QHBoxLayout;
    userButtons->addWidget(XPButton1);
    userButtons->addWidget(BtnSil);
    grid->addLayout(userButtons, 2, 0);
    auto *rightButtons = new QHBoxLayout;
    rightButtons->addWidget(cmdIsaret[0]);
    rightButtons->addWidget(cmdIsaret[1]);
    rightButtons->addWidget(btnKaydet);
    rightButtons->addWidget(BtnExit);
    grid->addLayout(rightButtons, 2, 1, 1, 2);

    frmSifre = new QFrame(this);
    frmSifre->setObjectName(QStringLiteral("frmSifre"));
    frmSifre->setFrameShape(QFrame::Box);
    frmSifre->setAutoFillBackground(true);
    auto *panel = new QGridLayout(frmSifre);
    auto *title = new QLabel(QStringLiteral("YENİ KULLANICI TANIMI"), frmSifre);
    panel->addWidget(title, 0, 0, 1, 2);
    const QStringList labels{QStringLiteral("Kullanıcı Adı"), QStringLiteral("Şifresi")};
    for (int i = 0; i < 2; ++i) {
        XPText1[i] = new QLineEdit(frmSifre);
        XPText1[i]->setObjectName(QStringLiteral("XPText1_%1").arg(i));
        panel->addWidget(new QLabel(labels.at(i), frmSifre), i + 1, 0);
        panel->addWidget(XPText1[i], i + 1, 1);
        installFocusTint(XPText1[i]);
        installEnterAsTab(XPText1[i]);
    }
    XPText1[0]->setMaxLength(15);
    XPText1[1]->setMaxLength(6);
    XPText1[1]->setEchoMode(QLineEdit::Password);
    XPButton3 = makeButton(frmSifre, QStringLiteral("XPButton3"), QStringLiteral("Vazgeç"));
    XPButton2 = makeButton(frmSifre, QStringLiteral("XPButton2"), QStringLiteral("Kaydet"));
    panel->addWidget(XPButton3, 3, 0);
    panel->addWidget(XPButton2, 3, 1);
    frmSifre->hide();

    connect(sprUser, &Grid::Click, this, [this](int, int row) {
        sprUser->SetActiveCell(kUserName, row);
        HaklarOku();
    });
    connect(sprUser, &Grid::KeyUp, this, [this](int key, int) {
        if (key == 38 || key == 40)
            HaklarOku();
    });
    connect(XPButton1, &QPushButton::clicked, this, &frm_formlar::XPButton1_Click);
    connect(BtnSil, &QPushButton::clicked, this, &frm_formlar::BtnSil_Click);
    connect(cmdIsaret[0], &QPushButton::clicked, this, [this] { cmdIsaret_Click(0); });
    connect(cmdIsaret[1], &QPushButton::clicked, this, [this] { cmdIsaret_Click(1); });
    connect(btnKaydet, &QPushButton::clicked, this, &frm_formlar::HaklariYAZ);
    connect(BtnExit, &QPushButton::clicked, this, &frm_formlar::BtnExit_Click);
    connect(XPButton2, &QPushButton::clicked, this, &frm_formlar::XPButton2_Click);
    connect(XPButton3, &QPushButton::clicked, this, &frm_formlar::XPButton3_Click);
    connect(Image2, &QPushButton::clicked, this, [this] { ShowHelp(this, QStringLiteral("formlar")); });
}

void frm_formlar::Form_Load()
{
    sprUser->setMaxRows(0);
    UserOku(QString());
}

int frm_formlar::selectedUserId() const
{
    const int row = sprUser->ActiveRow();
    return row >= 1 && row <= sprUser->MaxRows() ? sprUser->GetText(kUserId, row).toInt() : 0;
}

QString frm_formlar::selectedUserName() const
{
    const int row = sprUser->ActiveRow();
    return row >= 1 && row <= sprUser->MaxRows() ? sprUser->GetText(kUserName, row) : QString();
}

void frm_formlar::UserOku(const QString &name)
{
    Database db;
    Recordset rs;
    Trap(QStringLiteral("UserOku"), [&] {
        sprUser->setMaxRows(0);
        db = OpenDataDb(dbSabit);
        if (!db.isOpen())
            return;
        rs = db.openSnapshot(QStringLiteral("SELECT ID, KullaniciAdi, Pass FROM kullanicilar "
                                            "ORDER BY KullaniciAdi COLLATE TURKCE"));
        struct Row {
            QString name;
            qint32 id;
            QString pass;
        };
        QList<Row> rows;
        for (; !rs.eof(); rs.moveNext())
            rows.append({NzText(rs.value(QStringLiteral("KullaniciAdi"))),
                         qint32(NumOrZeroValue(rs.value(QStringLiteral("ID")))), rs.text(QStringLiteral("Pass"))});
        CloseRecordset(rs);
        CloseDatabase(db);

        sprUser->setMaxRows(int(rows.size()));
        int chosen = 0;
        for (int i = 0; i < rows.size(); ++i) {
            sprUser->SetText(kUserName, i + 1, rows[i].name);
            sprUser->SetInteger(kUserId, i + 1, rows[i].id);
            sprUser->SetText(kUserPass, i + 1, rows[i].pass);
            if (chosen == 0 && rows[i].name == name.trimmed())
                chosen = i + 1;
        }
        if (rows.isEmpty())
            return;
        sprUser->SetActiveCell(kUserName, chosen > 0 ? chosen : 1);
        HaklarOku();
    });
    CloseRecordset(rs);
    CloseDatabase(db);
}

void frm_formlar::HaklarOku()
{
    Database db;
    Recordset rs;
    Trap(QStringLiteral("HaklarOku"), [&] {
        for (int r = 1; r <= sprHaklar->MaxRows(); ++r) {
            sprHaklar->SetText(kWrite, r, QStringLiteral("0"));
            sprHaklar->SetText(kRead, r, QStringLiteral("0"));
        }
        const int id = selectedUserId();
        db = OpenDataDb(dbSabit);
        if (!db.isOpen())
            return;
        rs = db.openSnapshot(QStringLiteral("SELECT FormKodu, Yazma, Okuma FROM Haklar WHERE ID=? ORDER BY FormKodu"), {id});
        for (; !rs.eof(); rs.moveNext()) {
            const int code = int(NumOrZeroValue(rs.value(QStringLiteral("FormKodu"))));
            for (int r = 1; r <= sprHaklar->MaxRows(); ++r) {
                if (sprHaklar->GetText(kCode, r).toInt() == code) {
                    sprHaklar->SetText(kWrite, r, Descramble(rs.text(QStringLiteral("Yazma")).trimmed()));
                    sprHaklar->SetText(kRead, r, Descramble(rs.text(QStringLiteral("Okuma")).trimmed()));
                    break;
                }
            }
        }
    });
    CloseRecordset(rs);
    CloseDatabase(db);
}

void frm_formlar::HaklariYAZ()
{
    if (!CheckYazmaHakki())
        return;
    Database db;
    Trap(QStringLiteral("HaklariYAZ"), [&] {
        const int id = selectedUserId();
        QList<ScreenRight> rights;
        for (int r = 1; r <= sprHaklar->MaxRows(); ++r) {
            const int code = sprHaklar->GetText(kCode, r).toInt();
            if (code > 0)
                rights.append({QString::number(code), sprHaklar->GetText(kWrite, r) == QLatin1String("1"),
                               sprHaklar->GetText(kRead, r) == QLatin1String("1")});
        }
        db = OpenDataDb(dbSabit);
        if (db.isOpen())
            WriteRights(db, id, rights);
    });
    CloseDatabase(db);
}

bool frm_formlar::isLastUserManager(int userId)
{
    Database db = OpenDataDb(dbSabit);
    if (!db.isOpen())
        return false;
    Recordset rs = db.openSnapshot(QStringLiteral("SELECT h.ID, h.Yazma, h.Okuma FROM Haklar h "
                                                  "JOIN kullanicilar k ON k.ID = h.ID WHERE h.FormKodu = '1'"));
    bool userIsManager = false;
    bool otherManager = false;
    for (; !rs.eof(); rs.moveNext()) {
        const bool manager = Descramble(rs.text(QStringLiteral("Yazma")).trimmed()) == QLatin1String("1")
            && Descramble(rs.text(QStringLiteral("Okuma")).trimmed()) == QLatin1String("1");
        if (!manager)
            continue;
        if (int(NumOrZeroValue(rs.value(QStringLiteral("ID")))) == userId)
            userIsManager = true;
        else
            otherManager = true;
    }
    CloseRecordset(rs);
    CloseDatabase(db);
    return userIsManager && !otherManager;
}

void frm_formlar::BtnSil_Click()
{
    if (!CheckYazmaHakki())
        return;
    Database db;
    Trap(QStringLiteral("HaklarOku"), [&] {
        const int id = selectedUserId();
        const QString name = selectedUserName();
        if (ui::MsgBox(name + QStringLiteral(" kullanıcısını silmek istiyor musunuz ?"),
                       ui::vbYesNo | ui::vbQuestion | ui::vbDefaultButton2, QStringLiteral("Dikkat"))
            != ui::vbYes)
            return;
        // Someone must keep the right to manage users.
        if (isLastUserManager(id)) {
            ui::MsgBox(QStringLiteral("Kullanıcı işlemleri hakkı olan son kullanıcı silinemez."),
                       ui::vbCritical, QStringLiteral("DİKKAT"));
            return;
        }
        db = OpenDataDb(dbSabit);
        if (!db.isOpen())
            return;
        DeleteUser(db, id);
        CloseDatabase(db);
        ui::MsgBox(QStringLiteral("Kayıt başarıyla silindi."), ui::vbInformation, QStringLiteral("Korvan Vuridavuru"));
        UserOku(QString());
    });
    CloseDatabase(db);
}

void frm_formlar::cmdIsaret_Click(int index)
{
    const int col = index == 0 ? kWrite : kRead;
    const bool tick = cmdIsaret[index]->text() == QStringLiteral("Tümü İşaretli");
    for (int r = 1; r <= sprHaklar->MaxRows(); ++r)
        sprHaklar->SetText(col, r, tick ? QStringLiteral("1") : QStringLiteral("0"));
    cmdIsaret[index]->setText(tick ? QStringLiteral("Tümü İşaretsiz") : QStringLiteral("Tümü İşaretli"));
}

void frm_formlar::XPButton1_Click()
{
    frmANA->setEnabled(false);
    XPText1[0]->clear();
    XPText1[1]->clear();
    frmSifre->show();
    frmSifre->raise();
    XPText1[0]->setFocus();
}

void frm_formlar::XPButton3_Click()
{
    frmSifre->hide();
    frmANA->setEnabled(true);
}

void frm_formlar::XPButton2_Click()
{
    if (!CheckYazmaHakki())
        return;
    const QString name = XPText1[0]->text().trimmed();
    if (name.isEmpty()) {
        ui::MsgBox(QStringLiteral("Kullanıcı adı boş bırakılamaz."), ui::vbCritical, QStringLiteral("DİKKAT !"));
        XPText1[0]->setFocus();
        return;
    }
    if (XPText1[1]->text().trimmed().isEmpty()) {
        ui::MsgBox(QStringLiteral("Şifre boş bırakılamaz."), ui::vbCritical, QStringLiteral("DİKKAT !"));
        XPText1[1]->setFocus();
        return;
    }
    Database db;
    Trap(QStringLiteral("usr kaydet"), [&] {
        db = OpenDataDb(dbSabit);
        if (!db.isOpen())
            return;
        if (FindUser(db, name))
            ui::MsgBox(QStringLiteral("Bu isimde bir kullanıcı zaten kayıtlı. Lütfen bilgilerinizi kontrol ediniz."),
                       ui::vbCritical, QStringLiteral("DİKKAT !"));
        else
            AddUser(db, name, XPText1[1]->text());
        CloseDatabase(db);
        UserOku(name);
    });
    CloseDatabase(db);
    XPButton3_Click();
}

void frm_formlar::BtnExit_Click()
{
    CloseChildForm();
    close();
}

} // namespace core
