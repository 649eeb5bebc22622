/*
 * Registers the fixture's reflected classes here, once, rather than in the header that several
 * test files include.
 */
#include "DataFixture.h"

ENGINE_REGISTER(Tune)
ENGINE_REGISTER(Sample)
