// The target that owns the test programs' shared precompiled header; it only has to link.
int main()
{
    return 0;
}
