// Carries the precompiled headers every library and test reuses.
