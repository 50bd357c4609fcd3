// Shelvana: the main program.
#include "app/CommandLineItems.h"
#include "core/MainProgram.h"

int main(int argc, char** argv)
{
    return runMainProgram(argc, argv, &CommandLineItems::paths);
}
