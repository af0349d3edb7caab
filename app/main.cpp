/*
 * Hands the whole run to Startup::Main and returns its exit code.
 */
#include "app/startup.h"

int main(int argc, char *argv[])
{
    return Startup::Main(argc, argv);
}
