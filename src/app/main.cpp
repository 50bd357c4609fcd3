// Shelvana: the main program.
#include "core/MainProgram.h"

int main(int argc, char** argv)
{
    return runMainProgram(argc, argv);
}
