#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

// A record of accounts the program keeps for itself in its folder, beside the list
// folder: JSON text of at most `largest` bytes, written whole. What is read from it
// is believed only as far as its owner decodes it. One that cannot be read whole is
// never overwritten unread: it is set aside into "Kept Aside" (KeptAside) with a line
// that names it and why, and every whole account that could be read from it is kept
// in a live record at every step of that. A record linked to a file of the user's is
// read and written through the link, as KeptFile has it.
class KeptRecord {
public:
    // Thousands of accounts, each some twenty bytes.
    static constexpr qint64 largest = 1 << 20;

    KeptRecord(const QString& listFolder, const QString& name);
    const QString& path() const { return m_path; }

    struct Reading {
        enum Kind { Missing, Whole, Damaged, NotNow };
        Kind kind = Missing;
        // Whole: every byte of it, for its owner to decode. Damaged: what could be read
        // of it (through a link, or as far as `largest`), for salvage().
        QByteArray bytes;
        QString fault; // Damaged, NotNow: why it is not read whole
    };
    // The record as it is on disk; whole bytes that `decodes` refuses are Damaged. NotNow:
    // the system had no room to read it (open files, memory), which says nothing of the
    // file: it is to be left as it is.
    Reading read(const std::function<bool(const QByteArray& bytes)>& decodes) const;

    // Every whole account the bytes hold, in their order and once each: a string that
    // is an element of an array and is ended by its closing quote, wherever the bytes
    // around it are spoilt. Strings inside objects are not accounts.
    static QStringList salvage(const QByteArray& bytes);

    // Sets a damaged record aside and puts a record of the accounts read from it in its
    // place, as `encode` makes one: a second name in "Kept Aside" first, so that the
    // accounts are in a live record however the program is stopped. Accounts at the end
    // that would take the new record past what a read takes are left in the one set
    // aside alone, with a line. Answers the accounts the record holds now; none, with a
    // line, when it cannot be done, and the record is left where it is.
    using Encode = std::function<QByteArray(const QStringList& accounts)>;
    std::optional<QStringList> replaceDamaged(QStringList accounts, const Encode& encode) const;
    // Writes the record whole; refused, with the reason, when the next read would refuse it.
    bool write(const QByteArray& bytes, QString* error = nullptr) const;

private:
    QString m_listFolder;
    QString m_path;
};
