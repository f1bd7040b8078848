{{SiteHeader Title='Home'}}
<p>Welcome to %(SiteName).</p>
{{SiteFooter}}
