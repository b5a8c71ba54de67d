#pragma once
// An institution database made from the built template, with cards and
// month rows written straight into it, and the code tables of sabit.mdb.
#include "institution_db.h"
#include "modelenv.h"

#include "core/model/database.h"
#include "core/model/startup_values.h"

#include <QDir>
#include <QFile>
#include <QVariantMap>

struct DocumentDb {
    explicit DocumentDb(const testing::ModelEnv &env)
    {
        core::resetStartupValues();
        core::startup().AppDir = env.appDir();
        env.installTemplates();
        testing::addInstitution(1);
        db = core::openDatabase(core::dbPersonel, 1);
    }
    ~DocumentDb()
    {
        db.close();
        core::resetStartupValues();
    }

    static void insert(core::Database &into, const QString &table, const QVariantMap &columns)
    {
        testing::insertRow(into, table, columns);
    }
    // A card; dates as ISO text, as the card stores them.
    void card(const QString &tcno, const QString &statu, const QVariantMap &more = {})
    {
        QVariantMap columns = more;
        columns.insert("Per_Tcno", tcno);
        columns.insert("Per_SSKStatu", statu);
        if (!columns.contains("Per_IseIlkGirisTarihi"))
            columns.insert("Per_IseIlkGirisTarihi", "2009-01-05");
        insert(db, "PersonelBilgi", columns);
    }
    // A stored month.
    void month(const QString &tcno, int yil, int ay, const QVariantMap &more = {})
    {
        QVariantMap columns = more;
        columns.insert("TCNO", tcno);
        columns.insert("PUA_YIL", yil);
        columns.insert("PUA_AY", ay);
        insert(db, "PersonelPuantaj", columns);
    }
    // A description in a code table of sabit.mdb.
    static void code(const QString &table, int kod, const QString &aciklama)
    {
        core::Database sabit = core::openDatabase(core::dbSabit);
        insert(sabit, table, {{"TanimKodu", kod}, {"TanimAciklamasi", aciklama}});
    }

    core::Database db;
};
