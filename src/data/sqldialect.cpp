/*
 * Holds the engine-specific SQL pieces as two constant tables, and dialect() picks one by engine.
 * An empty string marks a step that engine doesn't need, and callers skip it.
 */
#include "data/sqldialect.h"

namespace {

// SQLite uses its built-in rowid, so no identity column is added. The begin-immediate write lock
// serialises number drawing, and a single desk needs no notify or roles.
constexpr SqlDialect sqlite{
    Engine::SQLite,
    "QSQLITE",
    "SMALLINT",
    "INTEGER",
    "INT",
    "DOUBLE",
    "REAL",
    "BOOLEAN",
    "NUMERIC",
    "TEXT",
    "VARCHAR(%1)",
    "rowid",
    "",
    "select name, type, \"notnull\" <> 0, null from pragma_table_info(?)",
    "select name from pragma_index_info(?) order by seqno",
    "begin immediate",
    "typeof(%1) in ('integer', 'real', 'null')",
    "",
    "",
    "",
    "",
    true,
};

// Typed columns already refuse text, so numbersOnly stays empty. roleHeld takes the role key's
// high and low 32 bits as classid and objid.
constexpr SqlDialect postgresql{
    Engine::PostgreSQL,
    "QPSQL",
    "SMALLINT",
    "INTEGER",
    "INTEGER",
    "DOUBLE PRECISION",
    "DOUBLE PRECISION",
    "BOOLEAN",
    "NUMERIC",
    "TEXT",
    "VARCHAR(%1)",
    "rowid",
    "rowid BIGINT GENERATED ALWAYS AS IDENTITY UNIQUE",
    "select column_name, data_type, is_nullable = 'NO', character_maximum_length "
    "from information_schema.columns where table_schema = current_schema() and table_name = ? "
    "order by ordinal_position",
    "select a.attname from pg_index x join pg_class i on i.oid = x.indexrelid "
    "join pg_attribute a on a.attrelid = x.indrelid and a.attnum = any(x.indkey) "
    "where i.relname = ? and pg_table_is_visible(i.oid) order by array_position(x.indkey::int2[], a.attnum)",
    "begin",
    "",
    "select pg_advisory_xact_lock(?)",
    "select pg_notify(?, ?)",
    "select pg_try_advisory_lock(?)",
    "select count(*) from pg_locks where locktype = 'advisory' and granted and classid::bigint = ? "
    "and objid::bigint = ? and objsubid = 1",
    false,
};

} // namespace

const SqlDialect& dialect(Engine engine)
{
    // Every engine other than PostgreSQL gets the SQLite table.
    return engine == Engine::PostgreSQL ? postgresql : sqlite;
}
