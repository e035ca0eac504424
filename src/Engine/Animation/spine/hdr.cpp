/*
 * Compiles spine.h on its own, with a main that does nothing.
 */
#include "Engine/Animation/spine/spine.h"
int main(){}
