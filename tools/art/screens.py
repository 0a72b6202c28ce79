def make_all():
    pass
def make_gauges():
    pass
