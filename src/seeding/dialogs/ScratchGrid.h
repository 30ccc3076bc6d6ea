#pragma once

#include <QList>
#include <QObject>
#include <QStringList>
#include <QVariantList>

#include <functional>

class Database;
class QStandardItemModel;
class QTableView;
class QWidget;

// The grid of the scratch dialogs: one row per swim, the swim's fields in the first columns
// and its Scratch flag in the fifth ("Scr"). A click in a "Scr" cell flips that row's flag and
// writes it to the swim's Results row at once; a click elsewhere changes nothing.
class ScratchGrid : public QObject
{
    Q_OBJECT
public:
    ScratchGrid(
        Database &db, const QString &objectName, const QStringList &captions, QWidget *parent);

    QTableView *view() const { return m_view; }
    // Replaces the rows: the shown fields of each (four), its Results key and its flag.
    struct Row
    {
        QVariantList fields;
        int resultKey = 0;
        bool scratch = false;
    };
    void setRows(const QList<Row> &rows);
    void clear() { setRows({}); }
    int rowCount() const;
    QList<int> resultKeys() const { return m_keys; }
    bool scratchAt(int row) const;
    // What a click in the "Scr" cell of the row does.
    void toggle(int row);
    // Sets every row's flag, in one transaction, and shows it.
    void setAll(bool scratch);

    static constexpr int ScrColumn = 4;

signals:
    // A database error on a write, for the dialog to show.
    void failed(const QString &message);

private:
    void showFlag(int row, bool scratch);

    Database &m_db;
    QTableView *m_view = nullptr;
    QStandardItemModel *m_model = nullptr;
    QList<int> m_keys;
};
