/* A DLL for the module loader's tests, built without a C runtime. It imports two
   functions of the test program's host library, one by name and one by ordinal,
   reports every call of its entry point to the host (whose answer it returns),
   and keeps a global that its code and its data reach by absolute address, so
   that both need base relocations. */

__declspec(dllimport) int __stdcall TestHost_NoteEntry(unsigned reason);
__declspec(dllimport) int __stdcall TestHost_Scale(int value); /* imported by ordinal */

static int counter = 41;
int* volatile counterSlot = &counter;

__declspec(dllexport) int __stdcall Sample_Add(int a, int b) { return a + b; }

__declspec(dllexport) int* __stdcall Sample_Counter(void) { return counterSlot; }

__declspec(dllexport) int __stdcall Sample_Increment(void) { return ++counter; }

__declspec(dllexport) int __stdcall Sample_Scale(int value) { return TestHost_Scale(value); }

int __stdcall DllMain(void* instance, unsigned reason, void* reserved) {
    (void)instance;
    (void)reserved;
    return TestHost_NoteEntry(reason);
}
