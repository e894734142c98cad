/* fixtrap.c: preloaded into the 32-bit Wine loader when it runs under qemu-user. qemu hands a
 * fault handler a signal context whose trap number is -1, and Wine reads the kind of fault from
 * that number alone (an access violation would arrive as an illegal instruction). Every fault
 * handler registered through sigaction is called through fill_trap, which sets the number a
 * kernel would have set. Built with -m32 -nostdlib against libc.so.6, so no i386 headers. */
#define SIGBUS 7
#define SIGFPE 8
#define SIGSEGV 11
#define SA_SIGINFO 4
#define FPE_INTDIV 1
#define FPE_INTOVF 2
#define SI_KERNEL 0x80
#define TRAPNO_OFFSET 68 /* ucontext_t: 20 bytes of header, then gregs[REG_TRAPNO = 12] */
#define RTLD_NEXT ((void *)-1)

typedef void (*handler_t)(int, int *, void *);
struct sigaction_i386 { handler_t handler; unsigned mask[32]; int flags; void (*restorer)(void); };
typedef int (*sigaction_t)(int, const struct sigaction_i386 *, struct sigaction_i386 *);
void *dlsym(void *, const char *);

static handler_t handlers[32];

static int trap_for(int sig, int code)
{
    if (sig == SIGFPE) return code == FPE_INTDIV ? 0 : code == FPE_INTOVF ? 4 : 16;
    return code == SI_KERNEL ? 13 : 14; /* general protection, else page fault */
}

static void fill_trap(int sig, int *info, void *context)
{
    int *trapno = (int *)((char *)context + TRAPNO_OFFSET);
    if (*trapno == -1) *trapno = trap_for(sig, info[2]);
    handlers[sig](sig, info, context);
}

int sigaction(int sig, const struct sigaction_i386 *action, struct sigaction_i386 *old)
{
    static sigaction_t real;
    if (!real) real = (sigaction_t)dlsym(RTLD_NEXT, "sigaction");
    int fault = sig == SIGSEGV || sig == SIGBUS || sig == SIGFPE;
    struct sigaction_i386 wrapped;
    handler_t previous = fault ? handlers[sig] : 0;
    if (fault && action && (action->flags & SA_SIGINFO) && (unsigned long)action->handler > 1) {
        wrapped = *action;
        handlers[sig] = action->handler;
        wrapped.handler = fill_trap;
        action = &wrapped;
    }
    int result = real(sig, action, old);
    if (result == 0 && old && old->handler == fill_trap) old->handler = previous;
    return result;
}
