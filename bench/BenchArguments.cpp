/*
 * Reads a benchmark's command line. The constructor builds the usage line, answers "--help",
 * enforces the argument limit and only then starts the watch. count() reads one argument as a
 * positive whole number, and refuse() ends the program with status 2 after printing why.
 */
#include "BenchArguments.h"

#include "BenchWatch.h"

#include <QFileInfo>

#include <cstdio>
#include <cstdlib>

BenchArguments::BenchArguments(int argc, char** argv, const char* usage, int most)
    : m_program(QFileInfo(QString::fromLocal8Bit(argv[0])).fileName()),
      m_usage(QStringLiteral("usage: %1 %2").arg(m_program, QString::fromUtf8(usage)).trimmed() + '\n')
{
    for (int i = 1; i < argc; ++i)
        m_arguments << QString::fromLocal8Bit(argv[i]);
    // "--help" anywhere on the line is checked before the argument limit, so it wins even when
    // there are too many arguments.
    if (m_arguments.contains(QStringLiteral("--help"))) {
        std::fputs(qPrintable(m_usage), stdout);
        std::exit(0);
    }
    if (most >= 0 && size() > most)
        refuse(QStringLiteral("too many arguments (%1; at most %2)").arg(size()).arg(most));
    // Reached only once the arguments pass, because both refusals exit before it.
    BenchWatch::start(m_program);
}

int BenchArguments::count(int index, const char* name, int fallback) const
{
    if (index >= size())
        return fallback;
    bool ok = false;
    const int value = m_arguments[index].toInt(&ok);
    // Input such as "0", "-3" or "3x" is refused.
    if (!ok || value < 1)
        refuse(QStringLiteral("%1 must be a whole number from 1, not \"%2\"").arg(name, m_arguments[index]));
    return value;
}

void BenchArguments::refuse(const QString& why) const
{
    std::fprintf(stderr, "%s: %s\n%s", qPrintable(m_program), qPrintable(why), qPrintable(m_usage));
    std::exit(2);
}
