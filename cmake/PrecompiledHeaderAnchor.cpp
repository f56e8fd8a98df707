// The object that owns the product modules' shared precompiled header.
