-- sabit.mdb: data shared by every institution: users and rights, law
-- parameters, tax brackets and the four code tables.
-- Dates are ISO text (yyyy-MM-dd). An index that the program addresses by
-- its short name "indexim" is stored as <table>_indexim (index names are
-- unique within a file).

CREATE TABLE kullanicilar (
  ID INTEGER PRIMARY KEY AUTOINCREMENT,
  KullaniciAdi TEXT(15),
  Pass TEXT
);

CREATE TABLE Haklar (
  ID INTEGER,
  FormKodu TEXT(2),
  Yazma TEXT(4),
  Okuma TEXT(4)
);
CREATE INDEX Haklar_ID ON Haklar (ID, FormKodu);

CREATE TABLE KanunParametreleri (
  GecerlilikTarihi TEXT,
  sskTaban REAL,
  sskTavan REAL,
  sskTabanCirak REAL,
  asgariUcret REAL,
  asgariUcretCirak REAL,
  ozelIndirim REAL,
  AGIyillik REAL,
  gocmenIndirimi REAL,
  sakatIndirimi REAL,
  sakatIndirimi2 REAL,
  sakatIndirimi3 REAL,
  kidemTazminatTavan REAL,
  isverenIssizlikSigorta REAL,
  isciIssizlikSigorta REAL,
  genelMesaiOrani REAL,
  fazlaMesaiOrani REAL,
  damgaVergisi REAL,
  gunlukCalismaSaati INTEGER,
  sskTabanSecimi TEXT(1)
);
CREATE INDEX KanunParametreleri_GecerlilikTarihi ON KanunParametreleri (GecerlilikTarihi);

-- Brackets have no ordering column: they are read back in stored order.
CREATE TABLE VergiMatrahlari (
  GecerlilikTarihi TEXT,
  vergimatrahi REAL,
  Orani REAL
);
CREATE INDEX VergiMatrahlari_GecerlilikTarihi ON VergiMatrahlari (GecerlilikTarihi);

CREATE TABLE GelirTanimlari (
  TanimKodu INTEGER CHECK (TanimKodu BETWEEN 0 AND 255),
  TanimAciklamasi TEXT(50),
  Sigorta TEXT(1),
  Vergi TEXT(1)
);
CREATE UNIQUE INDEX GelirTanimlari_indexim ON GelirTanimlari (TanimKodu);

CREATE TABLE GiderTanimlari (
  TanimKodu INTEGER CHECK (TanimKodu BETWEEN 0 AND 255),
  TanimAciklamasi TEXT(50)
);
CREATE UNIQUE INDEX GiderTanimlari_indexim ON GiderTanimlari (TanimKodu);

CREATE TABLE IstenAyrilmaNedenleri (
  TanimKodu INTEGER CHECK (TanimKodu BETWEEN 0 AND 255),
  TanimAciklamasi TEXT(140)
);
CREATE UNIQUE INDEX IstenAyrilmaNedenleri_indexim ON IstenAyrilmaNedenleri (TanimKodu);

CREATE TABLE EksikGunNedenleri (
  TanimKodu INTEGER CHECK (TanimKodu BETWEEN 0 AND 255),
  TanimAciklamasi TEXT(50)
);
CREATE UNIQUE INDEX EksikGunNedenleri_indexim ON EksikGunNedenleri (TanimKodu);

-- The support account: its password as a salted PBKDF2-SHA256 hash, and
-- every right, each value in the rights table's stored form of "1".
INSERT INTO kullanicilar (ID, KullaniciAdi, Pass) VALUES
  (1, 'KORVAN', 'pbkdf2-sha256$100000$1CE4/QSfk5hrwp0iY2C1bA==$p9JMxJ6xP1B0TcU0GAq+zBD9f7F80BXP5hxBoEoZbDM=');

INSERT INTO Haklar (ID, FormKodu, Yazma, Okuma) VALUES
  (1, '1', 'E0', 'E0'), (1, '2', 'E0', 'E0'), (1, '3', 'E0', 'E0'),
  (1, '4', 'E0', 'E0'), (1, '5', 'E0', 'E0'), (1, '6', 'E0', 'E0'),
  (1, '7', 'E0', 'E0'), (1, '11', 'E0', 'E0'), (1, '8', 'E0', 'E0'),
  (1, '9', 'E0', 'E0'), (1, '10', 'E0', 'E0'), (1, '12', 'E0', 'E0'),
  (1, '13', 'E0', 'E0'), (1, '14', 'E0', 'E0'), (1, '15', 'E0', 'E0');
