#include "app/mdlglobal.h"

int main(int argc, char* argv[])
{
    return mdlGlobal::Main(argc, argv);
}
