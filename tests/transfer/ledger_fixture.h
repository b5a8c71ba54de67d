/*
 * Provides a bookkeeping ledger kept in an SQLite file, so export tests can read and write
 * IDHTABLO rows. SqliteLedger implements transfer::Defter: kayitlar reads each row with its rowid,
 * ekle inserts, degistir updates by rowid, and basla, onayla and geriAl map to begin, commit and
 * rollback. Constructing a SqliteLedgers zeroes the shared write counters and installs a factory,
 * so the export opens a SqliteLedger for any path; its destructor removes the factory, so it must
 * live across the export call. Static helpers create an empty ledger file and read its rows back
 * as text for comparison.
 */
#pragma once
// A bookkeeping ledger for the tests: IDHTABLO in an SQLite file, written
// through the export's ledger interface while a SqliteLedgers lives.
#include "transfer/model/tovra_export.h"

#include "platform/db/database.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace testing {

// kayitlar copies only these columns, so the extra IDH_BASKA column that make creates is never
// read back.
inline const QStringList kIdhColumns{"IDH_SIRA", "IDH_BT",   "IDH_AT",   "IDH_DKT",  "IDH_HT",   "IDH_FISNO",
                                     "IDH_TARIH", "IDH_ACIKLAMA", "IDH_DKTA", "IDH_TUT", "IDH_TUTAR", "IDH_GENT",
                                     "IDH_KDVORN", "IDH_KDV", "IDH_GRUP", "IDH_IADE", "IDH_DUS",  "IDH_EMT", "IDH_BDKK"};

class SqliteLedger : public transfer::Defter {
public:
    explicit SqliteLedger(const QString &path) : m_db(path) {}
    QString path() const override { return m_db.path(); }
    bool yazilabilir() const override { return true; }
    QVector<transfer::DefterKaydi> kayitlar() override
    {
        QVector<transfer::DefterKaydi> out;
        // rowid is selected as rid because that number is the record id later passed to degistir.
        auto rs = m_db.openSnapshot("SELECT rowid AS rid, * FROM IDHTABLO");
        for (; !rs.eof(); rs.moveNext()) {
            transfer::DefterKaydi k{rs.value("rid").toLongLong(), {}};
            for (const QString &c : kIdhColumns)
                k.values.insert(c, rs.value(c));
            out << k;
        }
        return out;
    }
    void ekle(const QVariantMap &values) override
    {
        QStringList marks;
        QVariantList params;
        // QVariantMap iterates in key order and keys() returns that same order, so the column list
        // and the bound values line up.
        for (auto it = values.begin(); it != values.end(); ++it) {
            marks << "?";
            params << platform::db::toStored(it.value());
        }
        m_db.execute("INSERT INTO IDHTABLO (" + values.keys().join(',') + ") VALUES (" + marks.join(',') + ")", params);
        // The counter rises after the statement has run, so the write numbered failAt is already
        // executed when the error is thrown; only a rollback of the open transaction removes it.
        if (++writes == failAt)
            throw platform::Error(platform::ErrPathFileAccess, "disk full");
    }
    void degistir(qint64 id, const QVariantMap &values) override
    {
        QStringList sets;
        QVariantList params;
        for (auto it = values.begin(); it != values.end(); ++it) {
            sets << it.key() + "=?";
            params << platform::db::toStored(it.value());
        }
        params << id;
        m_db.execute("UPDATE IDHTABLO SET " + sets.join(',') + " WHERE rowid=?", params);
        if (++writes == failAt)
            throw platform::Error(platform::ErrPathFileAccess, "disk full");
    }
    void basla() override { m_db.begin(); }
    void onayla() override { m_db.commit(); }
    void geriAl() noexcept override { m_db.rollback(); }

    // Static, so writes are counted over every ledger the export opens and failAt can hit a write
    // in any of them.
    static inline int writes = 0;
    static inline int failAt = 0; // the write that fails, counted over all ledgers; 0 none

private:
    platform::db::Database m_db;
};

struct SqliteLedgers {
    SqliteLedgers()
    {
        SqliteLedger::writes = 0;
        SqliteLedger::failAt = 0;
        // A fresh SqliteLedger is built for each path the export opens.
        transfer::setDefterAcici([](const QString &path) { return std::make_unique<SqliteLedger>(path); });
    }
    // Clearing the factory keeps later tests from reaching ledgers of this fixture.
    ~SqliteLedgers() { transfer::setDefterAcici({}); }

    // An empty ledger file.
    static void make(const QString &path)
    {
        QDir().mkpath(QFileInfo(path).path());
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.close();
        platform::db::Database db(path);
        // IDH_BASKA is a column outside kIdhColumns, so the table holds a column the ledger never
        // fills.
        db.execute("CREATE TABLE IDHTABLO (" + kIdhColumns.join(", ") + ", IDH_BASKA TEXT)");
    }

    // The rows as "SIRA|FISNO|TARIH|ACIKLAMA|DKTA|TUT|TUTAR", in rowid order.
    static QStringList rows(const QString &path)
    {
        platform::db::Database db(path);
        QStringList out;
        // Ordering by rowid returns rows in insertion order, which is what tests compare against.
        auto rs = db.openSnapshot("SELECT * FROM IDHTABLO ORDER BY rowid");
        for (; !rs.eof(); rs.moveNext())
            out << QStringList{rs.text("IDH_SIRA"), rs.text("IDH_FISNO"), rs.text("IDH_TARIH"), rs.text("IDH_ACIKLAMA"),
                               rs.text("IDH_DKTA"), rs.text("IDH_TUT"), rs.text("IDH_TUTAR")}
                       .join('|');
        return out;
    }
};

} // namespace testing
