-- personel.mdb: one institution's data: the employer record, the personnel
-- cards and the monthly timesheet rows.
-- Dates are ISO text (yyyy-MM-dd). An index that the program addresses by
-- its short name "indexim" is stored as <table>_indexim (index names are
-- unique within a file).
-- The template is built at the last schema step's number
-- (core/model/schema_steps.h, kPersonelSemaSurumu): the steps bring a file
-- of an earlier version to this schema when it is opened.
PRAGMA user_version = 4;

CREATE TABLE Firma (
  firmaID INTEGER PRIMARY KEY,
  isverenTcNo TEXT(11),
  isverenAdSoyad TEXT(50),
  isyeriAdi TEXT(50),
  isyeriUnvani TEXT(50),
  issizlikSigortasi TEXT(1),
  vergi TEXT(1),
  damgaPulu TEXT(1),
  ilAdi TEXT(50),
  ilceAdi TEXT(50),
  bucakKoy TEXT(50),
  semtMevki TEXT(50),
  caddeSokak TEXT(50),
  binaNO TEXT(10),
  pstaKodu TEXT(5),
  telefon TEXT(11),
  fax TEXT(11),
  ePosta TEXT(50),
  vergiDairesi TEXT(50),
  vergiNosu TEXT(15),
  kimlik TEXT(10),
  sskNo TEXT(24),
  BagliSSK TEXT(50),
  BolCalNo TEXT(15),
  ekGelirler TEXT(10),
  ekGiderler TEXT(10),
  tehlikeSinifi TEXT(2),
  tehlikeDerecesi TEXT(1),
  isKazaMeslekHastalikSigortasi REAL DEFAULT 0,
  analikSigortasi REAL DEFAULT 0,
  analikSigortasi_isci REAL DEFAULT 0,
  hastalikSigortasi REAL DEFAULT 0,
  hastalikSigortasi_isci REAL DEFAULT 0,
  yaslilikSigortasi REAL DEFAULT 0,
  sosyalGuvenlikDestekPrimi REAL DEFAULT 0
);

-- The one employer row; an empty workplace name marks an institution
-- that is not set up yet.
INSERT INTO Firma (firmaID, isverenTcNo, isverenAdSoyad, isyeriAdi, isyeriUnvani,
                   issizlikSigortasi, vergi, damgaPulu, ilAdi, ilceAdi, bucakKoy,
                   semtMevki, caddeSokak, binaNO, pstaKodu, telefon, fax, ePosta,
                   vergiDairesi, vergiNosu, kimlik, sskNo, BagliSSK, BolCalNo,
                   ekGelirler, ekGiderler, tehlikeSinifi, tehlikeDerecesi)
VALUES (1, '', '', '', '', 'E', 'E', 'E', '', '', '', '', '', '', '', '', '', '',
        '', '', '', '', '', '', '', '', '', 'N');

CREATE TABLE PersonelBilgi (
  Per_ID INTEGER PRIMARY KEY AUTOINCREMENT,
  Per_Tcno TEXT(11),
  Per_SGKno TEXT(20),
  Per_Ad TEXT(50),
  Per_Soyad TEXT(50),
  Per_IlkSoyadi TEXT(20),
  Per_Bolum TEXT(2),
  Per_TTF TEXT(10),
  Per_Gorev TEXT(20),
  Per_Adres TEXT(50),
  Per_Cocuk INTEGER,
  Per_CalKarneNo TEXT(10),
  Per_SaglikKarneNo TEXT(10),
  Per_AyrilisNedeni TEXT(3),
  Per_VergiNo TEXT(15),
  Per_Sendika TEXT(20),
  Per_OncekiIsi TEXT(30),
  Per_OncekiIsYeri TEXT(25),
  Per_OncekiIsindenAyrilisNedeni TEXT(20),
  Per_OncekiIsyeriAdresi TEXT(30),
  Per_CepTelefonu TEXT(11),
  Per_EvTelefonu TEXT(11),
  Per_PostaKodu TEXT(7),
  Per_SSKStatu TEXT(2),
  Per_UcretTipi TEXT(2),
  Per_AGI TEXT(2),
  Per_MedeniDurum TEXT(2),
  Per_EsiCalisiyor TEXT(2),
  Per_Tahsil TEXT(2),
  Per_OzelIndirim TEXT(2),
  Per_GocmenStatu TEXT(2),
  Per_SakatlikDerecesi TEXT(2),
  Per_SendikaTipi TEXT(2),
  Per_HesaplamaTipi TEXT(1),
  Per_SSKKes REAL,
  Per_Ucret REAL DEFAULT 0,
  Per_IseIlkGirisTarihi TEXT,
  Per_IstenCikisTarihi TEXT,
  Per_SonGirisTarihi TEXT,
  Per_KarneTarihi TEXT,
  Per_OncekiIsindenAyrilisTarihi TEXT
);
CREATE INDEX PersonelBilgi_indexim ON PersonelBilgi (Per_Tcno);

CREATE TABLE PersonelNufus (
  N_ID INTEGER,
  N_DogumTarihi TEXT,
  N_DogumYeri TEXT(50),
  N_BabaAdi TEXT(20),
  N_AnneAdi TEXT(20),
  N_BucakKoy TEXT(20),
  N_Cilt TEXT(10),
  N_Sayfa TEXT(5),
  N_Hane TEXT(10),
  N_Uyruk TEXT(10),
  N_IL TEXT(50),
  N_Ilce TEXT(50),
  N_Cinsiyet TEXT(1)
);
CREATE INDEX PersonelNufus_indexim ON PersonelNufus (N_ID);

-- PUA_UCRET is the wage the month was calculated with (schema step 2);
-- empty for a month stored before, which reads the card's. PUA_SSKSTATU is
-- the SGK status it was worked out with (schema step 3; "0" to "3").
-- PUA_ORAN_* and PUA_ISSIZLIK are the rates it was priced at (schema step
-- 4): the person's SGK rate, the firm's premium rates, "E"/"H" whether
-- unemployment insurance applied, the law's unemployment rates.
CREATE TABLE PersonelPuantaj (
  TCNO TEXT(11),
  PUA_YIL INTEGER,
  PUA_AY INTEGER,
  PUA_PER_ADSOYAD TEXT(101),
  PUA_PER_SGKNO TEXT(20),
  PUA_NORMALGUN REAL,
  PUA_NORMALGELIR REAL,
  PUA_HAFTATATILI REAL,
  PUA_HAFTATATILIGELIR REAL,
  PUA_GENELTATIL REAL,
  PUA_GENELTATILGELIR REAL,
  PUA_YILLIKIZIN REAL,
  PUA_YILLIKIZINGELIRI REAL,
  PUA_MAZERETIZINGUNU REAL,
  PUA_MAZERETIZINGELIRI REAL,
  PUA_EKSIKSAAT REAL,
  PUA_EKSIKSAATGIDERI REAL,
  PUA_GENELMESAI REAL,
  PUA_GENELMESAIGELIRI REAL,
  PUA_FAZLAMESAI REAL,
  PUA_FAZLAMESAIGELIRI REAL,
  PUA_IKRAMIYE REAL,
  PUA_SSKGUNU REAL,
  PUA_EKSIKGUN REAL,
  PUA_EKSIKGUNNEDENI INTEGER,
  PUA_EKGELIR1 INTEGER, PUA_EKGELIR2 INTEGER, PUA_EKGELIR3 INTEGER,
  PUA_EKGELIR4 INTEGER, PUA_EKGELIR5 INTEGER, PUA_EKGELIR6 INTEGER,
  PUA_EKGELIRTUTAR1 REAL, PUA_EKGELIRTUTAR2 REAL, PUA_EKGELIRTUTAR3 REAL,
  PUA_EKGELIRTUTAR4 REAL, PUA_EKGELIRTUTAR5 REAL, PUA_EKGELIRTUTAR6 REAL,
  PUA_EKGIDER1 INTEGER, PUA_EKGIDER2 INTEGER, PUA_EKGIDER3 INTEGER,
  PUA_EKGIDER4 INTEGER, PUA_EKGIDER5 INTEGER, PUA_EKGIDER6 INTEGER,
  PUA_EKGIDERTUTAR1 REAL, PUA_EKGIDERTUTAR2 REAL, PUA_EKGIDERTUTAR3 REAL,
  PUA_EKGIDERTUTAR4 REAL, PUA_EKGIDERTUTAR5 REAL, PUA_EKGIDERTUTAR6 REAL,
  PUA_SIGORTA REAL,
  PUA_VERGI REAL,
  PUA_DAMGAVERGISI REAL,
  PUA_VERGIINDIRIMI REAL,
  PUA_AGI REAL,
  PUA_ISSIZLIKISCI REAL,
  PUA_ISSIZLIKISVEREN REAL,
  PUA_MTH_BRUT REAL,
  PUA_MTH_SIGORTA REAL,
  PUA_MTH_VERGI REAL,
  PUA_MTH_DAMGAVERGISI REAL,
  PUA_MTH_VERGIINDIRIMI REAL,
  PUA_MTH_AGI REAL,
  PUA_MTH_ISSIZLIKISCI REAL,
  PUA_MTH_ISSIZLIKISVEREN REAL,
  PUA_ONCEKI_KUMVERGIMATRAHI REAL,
  PUA_ONCEKI_KUMVERGI REAL,
  PUA_KUMVERGIMATRAHI REAL,
  PUA_KUMVERGI REAL,
  PUA_NETUCRET REAL,
  PUA_BRUT REAL,
  YemekMuaf REAL,
  PUA_UCRET REAL,
  PUA_SSKSTATU TEXT(2),
  PUA_ORAN_SGK REAL,
  PUA_ORAN_KISAVADE REAL,
  PUA_ORAN_MALULYASLILIK REAL,
  PUA_ORAN_MALULYASLILIK_ISCI REAL,
  PUA_ORAN_GENELSAGLIK REAL,
  PUA_ORAN_GENELSAGLIK_ISCI REAL,
  PUA_ORAN_EMEKLI_KISAVADE REAL,
  PUA_ORAN_DESTEK REAL,
  PUA_ISSIZLIK TEXT(1),
  PUA_ORAN_ISSIZLIKISVEREN REAL,
  PUA_ORAN_ISSIZLIKISCI REAL
);
CREATE INDEX PersonelPuantaj_indexim ON PersonelPuantaj (TCNO, PUA_YIL, PUA_AY);
