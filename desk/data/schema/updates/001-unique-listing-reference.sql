/* Database update 1: a listing reference belongs to one listing, ignoring case.

   Replaces the plain index IDX_ANNUNCI_RIFERIMENTO with the unique index
   UNQ_ANNUNCI_RIFERIMENTO on UPPER(RIFERIMENTO), so that two seats saving the same new
   reference at once cannot both succeed. References that several listings already share
   are reported, never deleted: the update then changes nothing and leaves AGG_DB as it is,
   so the next update check runs it again once the references have been put right. On a
   database that has the index already (a new installation) it only raises AGG_DB.

   Run by the script runner (platform/db/ScriptRunner) as every database update is; the
   text is UTF-8. */

CREATE OR ALTER EXCEPTION ZELK_AGGIORNAMENTO 'Aggiornamento del database non applicato';

SET TERM ^ ;

EXECUTE BLOCK
AS
  DECLARE VARIABLE RIF VARCHAR(35);
  DECLARE VARIABLE QUANTI INTEGER;
  DECLARE VARIABLE ELENCO VARCHAR(700) = '';
BEGIN
  IF (NOT EXISTS (SELECT 1 FROM RDB$INDICES
                  WHERE RDB$INDEX_NAME = 'UNQ_ANNUNCI_RIFERIMENTO')) THEN
  BEGIN
    FOR SELECT UPPER(RIFERIMENTO), COUNT(*) FROM ANNUNCI_IMMOBILI
        GROUP BY UPPER(RIFERIMENTO) HAVING COUNT(*) > 1
        ORDER BY 1
        INTO :RIF, :QUANTI
    DO
    BEGIN
      IF (CHAR_LENGTH(ELENCO) <= 600) THEN
        ELENCO = ELENCO || IIF(ELENCO = '', '', ', ') || '"' || TRIM(RIF) || '" ('
                 || QUANTI || ' annunci)';
      ELSE IF (ELENCO NOT LIKE '%, ...') THEN
        ELENCO = ELENCO || ', ...';
    END
    IF (ELENCO <> '') THEN
      EXCEPTION ZELK_AGGIORNAMENTO
        'Aggiornamento del database n° 1 non applicato: questi riferimenti sono usati da '
        || 'più annunci (senza distinguere maiuscole e minuscole): ' || ELENCO
        || '. Correggere i riferimenti: l''aggiornamento sarà ripetuto alla prossima '
        || 'verifica.';
    EXECUTE STATEMENT 'CREATE UNIQUE INDEX UNQ_ANNUNCI_RIFERIMENTO ON ANNUNCI_IMMOBILI '
                      || 'COMPUTED BY (UPPER(RIFERIMENTO))';
  END
  UPDATE OPZIONI SET AGG_DB = 1 WHERE ID = 0 AND AGG_DB < 1;
END^

SET TERM ; ^

COMMIT;

/* The plain index goes once the unique one is there, in a statement and transaction of its
   own: the engine fails an internal check when a block drops an index that the same block
   has just read the table with. */
SET TERM ^ ;

EXECUTE BLOCK
AS
BEGIN
  IF (EXISTS (SELECT 1 FROM RDB$INDICES WHERE RDB$INDEX_NAME = 'UNQ_ANNUNCI_RIFERIMENTO')
      AND EXISTS (SELECT 1 FROM RDB$INDICES
                  WHERE RDB$INDEX_NAME = 'IDX_ANNUNCI_RIFERIMENTO')) THEN
    EXECUTE STATEMENT 'DROP INDEX IDX_ANNUNCI_RIFERIMENTO';
END^

SET TERM ; ^

COMMIT;

DROP EXCEPTION ZELK_AGGIORNAMENTO;
