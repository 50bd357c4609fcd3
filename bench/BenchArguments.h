#pragma once

#include <QString>
#include <QStringList>

// A benchmark's command line, read before it makes anything. "--help" prints the usage
// to standard output and ends the program (status 0); an argument it cannot take prints
// why and the usage to standard error and ends it with status 2, so that no folder is
// made and none is left behind. Then the run is watched (BenchWatch).
class BenchArguments {
public:
    // `usage` follows the program's name ("[RUNS] [ENTRIES]"), a line of defaults may
    // follow it; `most` is how many arguments it takes at most (-1: any number).
    BenchArguments(int argc, char** argv, const char* usage, int most);

    int size() const { return int(m_arguments.size()); }
    const QStringList& all() const { return m_arguments; }
    // The index-th argument (from 0) as a whole number from 1, or `fallback` when there
    // is none; `name` is what the usage calls it.
    int count(int index, const char* name, int fallback) const;
    // Ends the program as for an argument it cannot take.
    [[noreturn]] void refuse(const QString& why) const;

private:
    QString m_program;
    QString m_usage;
    QStringList m_arguments;
};
