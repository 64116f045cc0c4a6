/* Database update 2: indexes on the client's name.

   The client search lists its rows sorted on the name as the user asks for them, a hundred
   at a time: with IDX_CLIENTI_DESCR (and its descending twin for the reverse order) the
   engine reads the first rows in name order instead of sorting every client first at each
   letter typed. The listing search's client list, ordered by name and ID, reads the
   ascending one whole. Creates only what is missing, so on a database that has the indexes
   already (a new installation) it only raises AGG_DB; it raises AGG_DB from 1 alone, after
   update 1.

   Run by the script runner (platform/db/ScriptRunner) as every database update is; the
   text is UTF-8. */

SET TERM ^ ;

EXECUTE BLOCK
AS
BEGIN
  IF (NOT EXISTS (SELECT 1 FROM RDB$INDICES WHERE RDB$INDEX_NAME = 'IDX_CLIENTI_DESCR')) THEN
    EXECUTE STATEMENT 'CREATE INDEX IDX_CLIENTI_DESCR ON CLIENTI (DESCR, ID_CLIENTE)';
  IF (NOT EXISTS (SELECT 1 FROM RDB$INDICES
                  WHERE RDB$INDEX_NAME = 'IDX_CLIENTI_DESCR_DESC')) THEN
    EXECUTE STATEMENT 'CREATE DESCENDING INDEX IDX_CLIENTI_DESCR_DESC ON CLIENTI (DESCR)';
  /* In the same block: the number goes up only with the indexes, never without them. */
  UPDATE OPZIONI SET AGG_DB = 2 WHERE ID = 0 AND AGG_DB = 1;
END^

SET TERM ; ^

COMMIT;
