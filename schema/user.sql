-- user.mdb: the login-state table, one row per machine that holds a
-- personnel card open.
CREATE TABLE kullanicilar (
  UserID TEXT(50),
  UserName TEXT(50),
  UserType TEXT(1),
  UsingTime TEXT,
  UsingPersonel INTEGER
);
CREATE UNIQUE INDEX kullanicilar_UserID ON kullanicilar (UserID);
CREATE INDEX kullanicilar_UsingPersonel ON kullanicilar (UsingPersonel);
