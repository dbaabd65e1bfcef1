/*
 * Query keeps a statement with named parameters, rewritten to positional form, and prepares it
 * only when the store's connection generation has changed since the last prepare. Each run binds
 * the stored parameters again. open reads the result forward with next, while exec runs a write
 * and returns the count of rows it changed. When a write goes to a table with a channel and the
 * engine has a notify statement, exec tells the other desks. If no transaction is open it opens
 * one of its own, so that the write and the notice commit together.
 */
#include "data/query.h"

#include "data/changes.h"
#include "data/store.h"

#include <QSqlError>
#include <QSqlRecord>

#include <optional>

// A name may stand at several positions, and each position is bound in order. Parameters that the
// statement never names are ignored.
void bindPositional(QSqlQuery& query, const PositionalSql& sql, const QHash<QString, QVariant>& params)
{
    for (int i = 0; i < sql.positions.size(); ++i) {
        const QString& name = sql.positions[i];
        const auto it = params.constFind(name);
        if (it == params.constEnd())
            throw StoreError(QStringLiteral("Parameter %1 has no value").arg(name));
        query.bindValue(i, *it);
    }
}

QVariant parameterValue(const QVariant& value)
{
    return value.typeId() == QMetaType::Bool ? value : storable(value);
}

Query::Query(const QString& sql)
{
    setSql(sql);
}

void Query::setSql(const QString& sql)
{
    close();
    sql_ = sql;
    channel_ = Changes::channelOfStatement(sql);
    positional_ = toPositional(sql);
    // -1 never equals a store generation, so the next run prepares the new text.
    preparedOn_ = -1;
}

void Query::setParam(const QString& name, const QVariant& value)
{
    // Names are stored in lower case to match the keys that bindPositional looks up.
    params_.insert(name.toLower(), parameterValue(value));
}

void Query::run()
{
    // A new generation means the connection was replaced, and a statement prepared on the old one
    // cannot be used again.
    if (preparedOn_ != Store::generation()) {
        query_ = QSqlQuery(Store::database());
        query_.setForwardOnly(Store::dialect().forwardOnly);
        if (!query_.prepare(positional_.text))
            throw Store::error(query_.lastError(), sql_);
        preparedOn_ = Store::generation();
    }
    bindPositional(query_, positional_, params_);
    if (!query_.exec())
        throw Store::error(query_.lastError(), sql_);
    record_ = query_.record();
}

void Query::open()
{
    close();
    run();
    open_ = true;
    // A result without rows is at its end at once, and every field then reads as empty.
    eof_ = !query_.next();
}

int Query::exec()
{
    close();
    std::optional<Store::Transaction> own;
    // Its own transaction is opened only when the table has a channel, the engine can notify, and
    // the caller holds no transaction. Otherwise the notice rides on the caller's transaction, or
    // on none.
    if (!channel_.isEmpty() && *Store::dialect().notify != '\0' && !Store::inTransaction())
        own.emplace();
    run();
    const int affected = query_.numRowsAffected();
    query_.finish();
    // A write that changed no row tells nobody.
    if (!channel_.isEmpty() && affected > 0)
        Store::notify(channel_);
    if (own)
        own->commit();
    return affected;
}

void Query::close()
{
    // Before the first prepare query_ is still a default object, and there is nothing to finish.
    if (preparedOn_ >= 0)
        query_.finish();
    open_ = false;
    eof_ = true;
}

void Query::next()
{
    if (!eof_)
        eof_ = !query_.next();
}

int Query::fieldCount() const
{
    return record_.count();
}

QString Query::fieldName(int position) const
{
    return record_.fieldName(position);
}

FieldValue Query::field(const QString& name) const
{
    const int position = record_.indexOf(name);
    if (position < 0)
        throw StoreError(QStringLiteral("Field '%1' not found").arg(name));
    return field(position);
}

FieldValue Query::fieldIfAny(const QString& name) const
{
    const int position = record_.indexOf(name);
    return position < 0 ? FieldValue() : field(position);
}

FieldValue Query::field(int position) const
{
    // Past the last row, fields read as empty instead of failing.
    if (eof_)
        return FieldValue();
    return FieldValue(query_.value(position));
}
