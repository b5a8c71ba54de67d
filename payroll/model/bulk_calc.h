#pragma once
// The bulk calculation's run: institutions in order, each on one connection
// to its own database, a callback per person that loads, calculates and
// hands back the month to store, and the saves grouped in transactions with
// a savepoint per person. The persons and institutions passed over are
// collected for the end message. No widgets: the screen supplies the
// callbacks and shows the message.
#include "core/model/database.h"
#include "payroll/model/month_row.h"

#include <QElapsedTimer>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVector>
#include <cstdint>
#include <functional>
#include <optional>

namespace payroll {

struct TopluKurum {
    int no = 0;
    QString ad;
};

// What one person's turn came to.
enum class TopluDurum {
    Kaydet,        // calculated: `satir` is stored
    GunUyusmuyor,  // the SGK days do not agree with the values
    UcretTipiYok,  // the card has no wage type
    Hesaplanamadi, // the card or month did not load, or the calculation did not complete
};

// What the run's reading of the institution knew of a person's stored
// month, for his first turn.
struct OkunanAy {
    bool biliniyor = false;        // false: the write looks it up
    std::optional<qint64> kayitNo; // the stored month's record number; none for no month
};

struct TopluKisiSonucu {
    TopluDurum durum = TopluDurum::Hesaplanamadi;
    QString adSoyad; // the name the lists show
    PuantajSatiri satir;
    std::optional<QString> mesaj; // the ceiling's, shown once the saves before it are committed
    OkunanAy okunan;
};

// The persons and institutions of a run, in processing order.
struct TopluListeler {
    QStringList gunUyusmayan;
    QStringList ucretTipiYok;
    QStringList hesaplanamayan;
    QStringList kurumYok; // "number - name"
    QStringList eskiProgramin; // "number - name": the earlier program's file, not taken over
    int kaydedilen = 0;

    bool bos() const
    {
        return gunUyusmayan.isEmpty() && ucretTipiYok.isEmpty() && hesaplanamayan.isEmpty() && kurumYok.isEmpty()
            && eskiProgramin.isEmpty();
    }
};

// The end message of a run; empty when every list is empty. The sentence
// about the days comes only when someone's days did not agree; each other
// list follows under its own heading, one name a line.
QString topluSonMesaji(const TopluListeler &listeler);

// A run over institutions. `kisiSayisi` prepares an institution on its open
// database and gives the number of its persons; `kisi` does the person of
// that turn (1-based). Either may throw: a failed institution list counts
// no persons, a failed person is listed as not calculated.
class TopluCalisma {
public:
    using KisiSayisi = std::function<int(core::Database &db, const TopluKurum &kurum)>;
    using Kisi = std::function<TopluKisiSonucu(core::Database &db, const TopluKurum &kurum, int sira)>;

    TopluCalisma(KisiSayisi kisiSayisi, Kisi kisi);
    ~TopluCalisma();
    TopluCalisma(const TopluCalisma &) = delete;
    TopluCalisma &operator=(const TopluCalisma &) = delete;

    // The longest a save waits for its commit, in milliseconds.
    void setKayitAraligi(int ms) { m_aralik = ms; }
    // Shows a person's message. A message costs no commit of its own: it
    // waits for the run's next commit (at most the save interval, or the
    // institution's end) and is shown right after it, so that nothing waits
    // on the write lock while the clerk reads and no message comes before
    // the month it is about is stored.
    void setMesajGosterici(std::function<void(const QString &mesaj)> goster) { m_goster = std::move(goster); }
    // The connection's data version when the institution was read (-1 for
    // none), asked for once its persons are counted: a write trusts what a
    // person's result says of his stored month instead of looking it up
    // while no other connection has written to the file since.
    void setOkumaSurumu(std::function<qint64()> surum) { m_okumaSurumu = std::move(surum); }

    // Runs over the institutions in order. An institution without its
    // database is listed and passed over; a save that fails rolls back its
    // own person alone, who is then listed as not calculated. A failed
    // commit throws (the saves since the last commit are lost).
    TopluListeler calistir(const QVector<TopluKurum> &kurumlar);

    // Commits the saves made so far, then shows the messages that waited
    // for them; the screen calls it before any other message box, so that
    // nothing waits on the write lock while the clerk reads.
    void bekleyenleriYaz();

    class AyYazici;

private:
    void kaydet(const PuantajSatiri &satir, const OkunanAy &okunan);
    void commit();
    void mesajlariGoster();

    KisiSayisi m_kisiSayisi;
    Kisi m_kisi;
    core::Database *m_db = nullptr;
    AyYazici *m_yazici = nullptr;
    QElapsedTimer m_acik; // since the open transaction began
    int m_aralik = 500;
    std::function<void(const QString &)> m_goster;
    QStringList m_mesajlar; // waiting for the next commit
    std::function<qint64()> m_okumaSurumu;
    qint64 m_surum = -1;          // the institution's reading
    bool m_okumaGecerli = false;  // for the open transaction
};

// Code descriptions and income-code flags of sabit.mdb, each read once for
// a run through the connection handed in.
class KodOnbellegi {
public:
    explicit KodOnbellegi(core::Database &sabit) : m_db(sabit) {}
    // As core::codeDescription; "" for code 0.
    QString aciklama(std::uint8_t code, qint32 kind);
    // As SigortaVergiGetir: "10", "01", "11" or "00".
    QString bayraklar(std::uint8_t code);

private:
    core::Database &m_db;
    QHash<qint64, QString> m_aciklamalar;
    QHash<int, QString> m_bayraklar;
};

} // namespace payroll
