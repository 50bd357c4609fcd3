#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <memory>

class PlistDocument;
class PlistDictionary;
class PlistArray;

// The kinds of value a property list holds. Integers and reals are both numbers;
// isFloating() tells them apart.
enum class PlistKind { Dictionary, Array, String, Number, Boolean, Date, Data };

// A value of a parsed property list, or no object (default-made). Values share
// their document by reference and are never changed after parsing, so a value
// stays whole for as long as anyone holds it.
//
// Reading a value of the wrong kind throws TypeMismatchException; any member but
// isNil() throws NilObjectException on no object.
class PlistValue {
public:
    PlistValue() = default;
    // The root of a parsed document; no object for none.
    static PlistValue rootOf(std::shared_ptr<const PlistDocument> doc);

    bool isNil() const { return !m_doc; }
    explicit operator bool() const { return !isNil(); }

    PlistKind kind() const;
    bool is(PlistKind kind) const { return !isNil() && this->kind() == kind; }
    bool isFloating() const; // a real number (false for any other value)

    QString text() const;         // string
    qint64 integerValue() const;  // number; a real is cut toward zero, clamped to the range
    double doubleValue() const;   // number
    bool boolValue() const;       // boolean
    QDateTime dateValue() const;  // date, in UTC
    QByteArray dataValue() const; // data

    // Strict conversions: no object stays no object, a value of the kind is itself,
    // any other value throws IllegalCastException.
    PlistValue castTo(PlistKind kind) const;
    PlistDictionary toDictionary() const;
    PlistArray toArray() const;

protected:
    friend class PlistDictionary;
    friend class PlistArray;
    PlistValue(std::shared_ptr<const PlistDocument> doc, quint32 node) : m_doc(std::move(doc)), m_node(node) {}
    const PlistDocument& document() const;

    std::shared_ptr<const PlistDocument> m_doc;
    quint32 m_node = 0;
};

// A dictionary value, or no object. Keys compare exactly (letter case counts);
// when a file repeats a key, its last value is the one found.
class PlistDictionary : public PlistValue {
public:
    PlistDictionary() = default;

    int count() const;
    PlistValue value(const QString& key) const; // no object when the key is absent
    bool hasKey(const QString& key) const { return !value(key).isNil(); }

private:
    friend class PlistValue;
    explicit PlistDictionary(const PlistValue& value) : PlistValue(value) {}
};

// An array value, or no object.
class PlistArray : public PlistValue {
public:
    PlistArray() = default;

    int count() const;
    PlistValue at(int index) const; // 0-based; OutOfBoundsException outside

private:
    friend class PlistValue;
    explicit PlistArray(const PlistValue& value) : PlistValue(value) {}
};
